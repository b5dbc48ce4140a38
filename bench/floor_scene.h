// The floors' scene, on the desktop and in the browser: the game's GL state and one
// full-window picture, drawn with the game's sprite code.
#pragma once

// The GL state of apply_gl_state and the drawing state of the asset catalogue, for a window
// of width x height.
void set_floor_gl_state(int width, int height);
// An 800 x 600 opaque gradient padded to a 1024 x 1024 texture with linear filtering and
// clamped edges, as the game's backgrounds are.
void make_floor_picture();
// The picture over the whole window, blended, as the game draws a background.
void draw_floor_picture();
