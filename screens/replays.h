// Recorded games kept and watched: the game screen's frame while a replay is watched, the last game's file and the rows' files.
#pragma once

#include <string>

#include "core/replay_file.h"

// One frame of the screen "game": the play screen, or a replay being watched. A recorded game
// that ends in it (game over, the last level done, Escape, the program closed) is saved as
// "last.rpl" and kept for its row.
void game_screen_frame();

// The play screen plays the replay back from its start: Left and Right change the speed
// (1, 2, 4, 8 x), the pause key pauses, Escape, the replay's end or the game's end go back
// to the high-score page. The player's keys never reach the game played back.
void watch_replay(const ReplayFile &replay);

// The game just ended, under the name entered: its file for the row the name entry added,
// then "last.rpl" again with the name; and the named game to the world table when it was
// played with its seed (send_world_game). Nothing when the game was not recorded.
void save_row_replay(const HighScoreEntry &entry);
