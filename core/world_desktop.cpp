// The desktop's world table: none. The desktop game stays offline.
#include "core/world.h"

bool world_table_available() { return false; }
bool take_world_seed(std::int64_t &, std::uint32_t &) { return false; }
void send_world_score(std::int64_t, const std::string &) {}
std::string world_result_line() { return ""; }
bool world_sending_on() { return false; }
void switch_world_sending() {}
std::vector<WorldRow> world_rows() { return {}; }
void request_world_replay(std::int64_t) {}
bool take_arrived_replay(std::string &, std::string &) { return false; }
bool sharing_available() { return false; }
void share_game_link(std::int64_t, const std::string &) {}
