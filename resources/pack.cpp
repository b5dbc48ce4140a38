// Resource packs: a text index (".def") of named byte ranges in a data file (".pak").
#include "resources/pack.h"

#include <optional>
#include <sstream>

#include "core/files.h"
#include "core/read_file.h"

PackIndex gfx_pack;
PackIndex msx_pack;

// A full index of 1000 long names is a few hundred kilobytes; the game's own are far smaller.
constexpr std::size_t index_file_bound = 1 << 20;

// Extractions that fail leave their target as it was, so after a malformed or missing
// index every remaining slot stays empty.
static void read_entry(std::istream &in, PackIndex &pack, int i)
{
    std::string name;
    std::int32_t offset = 0;
    std::int32_t size = 0;
    if (in >> name)
        pack.entry_names[i] = name;
    if (in >> offset)
        pack.entry_offsets[i] = offset;
    if (in >> size)
        pack.entry_sizes[i] = size;
}

// The list ends at the entry named "end"; an index without one (or no index at all)
// fills every slot, so the pack counts as full rather than empty.
void load_pack_index(PackIndex &pack, const std::string &pak_file, const std::string &def_file)
{
    pack = PackIndex();
    pack.pak_file = pak_file;
    std::istringstream in = read_text_file(program_dir + def_file, index_file_bound);
    for (int i = 0; i < pack_capacity; ++i) {
        read_entry(in, pack, i);
        if (pack.entry_names[i] == "end") {
            pack.entry_count = i;
            return;
        }
    }
    pack.entry_count = pack_capacity;
}

// Deliberate: the last entry is never compared and answers for every name not found
// before it, so an unknown name loads the last entry's bytes.
int find_pack_entry(const PackIndex &pack, const std::string &name)
{
    const int last = pack.entry_count - 1;
    for (int i = 0; i < last; ++i) {
        if (pack.entry_names[i] == name)
            return i;
    }
    return last;
}

// Mended: the entry is checked against the data file before anything is allocated, so a
// negative size, an entry reaching past the end of the ".pak" or a short read gives an
// empty buffer (the loader then fails and logs) instead of a huge or undefined one. A ".pak"
// that is not a regular file (a folder, a pipe, a device) gives nothing either.
std::vector<unsigned char> read_pack_entry(const PackIndex &pack, int entry)
{
    if (entry < 0 || entry >= pack_capacity)
        return {};
    return read_file_range(program_dir + pack.pak_file, pack.entry_offsets[entry], pack.entry_sizes[entry])
        .value_or(std::vector<unsigned char>());
}
