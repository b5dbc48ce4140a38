// Helpers shared by the tests of the window: a GL window, its pixels, and SDL's events (and the files' helpers).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "tests/support/test_files.h"

// Opens the 800 x 600 window with the game's GL state (once per process; needs DISPLAY)
// and sets the drawing state that load_assets sets, without loading any picture.
void open_test_window();
// Clears the colour buffer to opaque black; the recorder learns that the buffers changed.
void clear_test_window();
// Keeps the GL driver mapped after a window closes (a window re-creation closes it), so that
// leak checking at exit can still name, and suppress, the driver's own allocations.
void keep_gl_driver_loaded();

// A pointer motion event at the middle of the picture's pixel (x, y), in the window's pixels as
// SDL reports it: the window may be scaled or in full screen (picture_view).
SDL_Event pointer_motion(int x, int y);
// Posts a key event as SDL posts it for a press or a release.
void push_key(Uint8 type, SDLKey key);

struct Rgba {
    std::uint8_t r, g, b, a;
};
// The back buffer's pixel at screen position (x, y), origin top-left.
Rgba read_screen_pixel(int x, int y);
