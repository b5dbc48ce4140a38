// The world table's edge: the browser build's site may keep one (its own address answers /api/scores); the desktop game has none and stays offline.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whether this copy has a world table to send its games to.
bool world_table_available();
// Takes the seed the world table issued for the next game, with the game's id, and asks for
// the one after; false without one (none has come yet, or there is no table): the game is then
// played as ever, and stays local.
bool take_world_seed(std::int64_t &game, std::uint32_t &seed);
// Sends the replay file of a game played with the seed of game; its answer becomes the result line.
void send_world_score(std::int64_t game, const std::string &replay);
// One line on what became of the last game sent ("world rank 12", or why not) or of the last
// link shared, "" before any.
std::string world_result_line();
// The player's switch for sending placed games, kept by the browser; on until switched off.
bool world_sending_on();
void switch_world_sending();

// A row of the world table's first ten, as the page last read them.
struct WorldRow {
    int rank;
    std::string name;
    int level;
    int time;
    int score;
    std::int64_t replay;  // the replay's id on the world table
};
std::vector<WorldRow> world_rows();
// Asks for a world row's replay; it arrives through take_arrived_replay.
void request_world_replay(std::int64_t id);
// A replay file to watch that has arrived: a world row's asked for, or a shared link's
// (index.html?watch=ID, index.html#replay=DATA). False while none has; a link that could not
// be read gives true with empty bytes and why in failure.
bool take_arrived_replay(std::string &bytes, std::string &failure);

// Whether games can be shared by link here (the browser build; the desktop game cannot).
bool sharing_available();
// Shares a game's link: ADDRESS?watch=ID for a world row (world_id above 0), else
// ADDRESS#replay=DATA with the file itself. On a phone the system's share sheet, elsewhere
// the clipboard; the result line says which.
void share_game_link(std::int64_t world_id, const std::string &replay);
