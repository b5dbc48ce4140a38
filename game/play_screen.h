// The play screen: each frame's input record taken, the game stepped with it, its events sounded and its picture drawn.
#pragma once

// One frame of the screen "game": the frame's input record (taken live, or the replay's), the
// game's step with it (game/step), the step's events as sounds and explosion effects, in their
// order, then the picture drawn from the state alone.
void play_screen_frame();
void draw_hud();
// The play screen's picture without advancing anything: background, star field where it
// stands, the well, the glow and the counters. The game-over pause keeps the last picture of
// a game steady with it, since nothing else clears or repeats the picture between swaps.
void draw_still_play_picture();
