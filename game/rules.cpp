// The rules of the well and the falling block.
#include "game/rules.h"

const int explosions_needed[level_count] = {6, 8, 10, 12, 14, 16, 18, 20};
const int drop_intervals[level_count] = {60, 40, 30, 25, 18, 12, 9, 6};

Board board;
FallingBlock block;
GameState game;

void new_game() {}
void new_block() {}
void rotate_colours_ccw() {}
void rotate_colours_cw() {}
void shift_left() {}
void shift_right() {}
void land_halves() {}
int gravity_step() { return 0; }
void mark_figures() {}
void tick_countdown() {}
void explode_marked() {}
