// Recorded games kept and watched: the game screen's frame while a replay is watched, the last game's file, the rows' files and the check of a replay file.
#pragma once

#include <ostream>
#include <string>

#include "core/replay_file.h"

// One frame of the screen "game": the play screen, or a replay being watched. A recorded game
// that ends in it (game over, the last level done, Escape, the program closed) is saved as
// "last.rpl" and kept for its row.
void game_screen_frame();

// The play screen plays the replay back from its start: Left and Right change the speed
// (1, 2, 4, 8 x), the pause key pauses, Escape, the replay's end or the game's end go back
// to the high-score page. The player's keys never reach the game played back. The caption
// names whose game it is: the name, or without one the last game played (last_game, for
// "last.rpl") or a nameless player's (a row's).
void watch_replay(const ReplayFile &replay, bool last_game);

// The game just ended, under the name entered: its file for the row the name entry added,
// then "last.rpl" again with the name. Nothing when the game was not recorded.
void save_row_replay(const HighScoreEntry &entry);

// Plays the file back with no window and no sound, as fast as it can, and prints one line: the
// level, score and time reached and whether they match the recorded result, or the first
// checked frame and field that differ, or why the file was refused. True when it matches.
bool check_replay(const std::string &path, std::ostream &out);
