// Resource packs: a text index (".def") of named byte ranges in a data file (".pak").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int pack_capacity = 1000;

struct PackIndex {
    std::string pak_file;
    std::int32_t entry_count;
    std::string entry_names[pack_capacity];
    std::int32_t entry_offsets[pack_capacity];
    std::int32_t entry_sizes[pack_capacity];
};

// Read once at start-up and never changed afterwards.
extern PackIndex gfx_pack;
extern PackIndex msx_pack;

void load_pack_index(PackIndex &pack, const std::string &pak_file, const std::string &def_file);
int find_pack_entry(const PackIndex &pack, const std::string &name);
// The entry's bytes; empty when the entry cannot be read whole (the loader then fails and logs).
std::vector<unsigned char> read_pack_entry(const PackIndex &pack, int entry);
