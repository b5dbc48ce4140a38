// Resource packs.
#include "resources/pack.h"

PackIndex gfx_pack;
PackIndex msx_pack;

void load_pack_index(PackIndex &, const std::string &, const std::string &) {}
int find_pack_entry(const PackIndex &, const std::string &) { return 0; }
std::vector<unsigned char> read_pack_entry(const PackIndex &, int) { return {}; }
