// The world table as the screens show it: a world seed for a new game, the placed game sent after the name entry, the name entry's notice and the high-score page's line.
#pragma once

#include "core/replay_file.h"

// At the start of a recorded game: the world table's seed for it, when one has come; without
// one (or without a table, as on the desktop) the game draws its own seed and stays local.
void begin_world_game();
// After the name entry: the placed game, named, goes to the world table when it was played with
// its seed and the player has not switched sending off. Only once for each game.
void send_world_game(const ReplayFile &replay);
// The name entry's notice, before a name is typed: the name will be shown to everyone, and how
// to switch sending off or on (Tab). Nothing without a world table.
void draw_world_notice();
// Tab at the name entry switches sending.
void take_world_notice_key(int code);
// The high-score page's line on the last game sent ("world rank 12", or why not), at height y.
void draw_world_result(float y);
