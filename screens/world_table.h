// The world table as the screens show it: a world seed for a new game, the placed game sent after the name entry, the name entry's notice and the high-score page's line.
#pragma once

#include <optional>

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

// Each menu frame: a replay that has arrived (a world row's, or a shared link's), read, for the
// menu to watch; a damaged one gives nothing and its reason is kept for the main page to say
// (draw_arrived_failure) until it is left.
std::optional<ReplayFile> take_arrived_game();
void draw_arrived_failure();
void forget_arrived_failure();

// The high-score page's world view: with a world table, the page has one more item at its top
// left that switches between this copy's table and the world table's first ten, whose rows
// with a replay are items too. world_items is how many items the view adds to the page's;
// draw_world_switch draws the switch and takes its click; while the world view is shown,
// draw_world_rows draws the rows in place of the page's own and asks for a chosen row's replay,
// watched once it has come.
bool world_view_shown();
int world_items();
void draw_world_switch();
void draw_world_rows();
void leave_world_view();

// Where both tables draw a row's score.
constexpr float score_column = 600;

// Where games can be shared by link (the browser): a "share" mark at the right end of a row
// with a replay at height y, right of its score, and whether the pointer clicked it this frame
// (the click is then taken). Rows end left of it there (row_right).
bool share_clicked(float y, int score);
float row_right();
