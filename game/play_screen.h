// The play screen: one frame of the game itself and its counter column.
#pragma once

void play_screen_frame();
void draw_hud();
// The play screen's picture without advancing anything: background, star field where it
// stands, the well, the glow and the counters. The game-over pause keeps the last picture of
// a game steady with it, since nothing else clears or repeats the picture between swaps.
void draw_still_play_picture();
