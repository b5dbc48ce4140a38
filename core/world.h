// The world table's edge: the browser build's site may keep one (its own address answers /api/scores); the desktop game has none and stays offline.
#pragma once

#include <cstdint>
#include <string>

// Whether this copy has a world table to send its games to.
bool world_table_available();
// Takes the seed the world table issued for the next game, with the game's id, and asks for
// the one after; false without one (none has come yet, or there is no table): the game is then
// played as ever, and stays local.
bool take_world_seed(std::int64_t &game, std::uint32_t &seed);
// Sends the replay file of a game played with the seed of game; its answer becomes the result line.
void send_world_score(std::int64_t game, const std::string &replay);
// One line on what became of the last game sent ("world rank 12", or why not), "" before any.
std::string world_result_line();
// The player's switch for sending placed games, kept by the browser; on until switched off.
bool world_sending_on();
void switch_world_sending();
