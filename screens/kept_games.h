// The recorded games kept: the last game's file, "last.rpl", and each row's file of the high-score table.
#pragma once

#include "core/files.h"

// The recorded game that has just ended (game over, the last level done, Escape, the program
// closed): kept as "last.rpl" until the name entry names it.
void keep_finished_game();
// The game just ended, under the name entered: its file for the row the name entry added,
// then "last.rpl" again with the name. Nothing when the game was not recorded.
void save_row_replay(const HighScoreEntry &entry);
