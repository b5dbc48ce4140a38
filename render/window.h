// The OpenGL window and the fixed GL state under which everything is drawn.
#pragma once

#include <cstdint>
#include <string>

#include "core/window_size.h"

// Stored by open_display and recreate_window; recovery_state is reset by both.
struct WindowState {
    int width;  // the picture's size, 800 x 600, drawn scaled into whatever window there is
    int height;
    int fullscreen;
    int recovery_state;
    WindowSize window;   // the size out of full screen: read from "window.dat" at start, set by resizing
    WindowSize desktop;  // the desktop's own size, read before each window is made; full screen takes it
    WindowSize shown;    // the size of the window last made
};
extern WindowState window_state;

// Reads the application state (SDL_GetAppState); tests replace it to drive fullscreen_regained.
extern std::uint8_t (*read_app_state)();
// Minimises the window (SDL_WM_IconifyWindow); tests replace it to see the frame loop ask.
extern int (*iconify_window)();

// The window's title.
constexpr const char *window_caption = "Kolvane";
// The window, its caption and the fixed GL state, logged; the audio device is start-up's own
// (open_audio, after this).
void open_display(const std::string &caption, int width, int height, int fullscreen);
void recreate_window(const std::string &caption, int fullscreen);
void apply_gl_state();
int fullscreen_regained();
// Whether the window is visible without the focus: neither the mouse's nor the keyboard's in a
// window; in full screen, where the library keeps the pointer in the window, not the keyboard's.
bool focus_lost();
// Gives the window the size a window manager asked for since the last call, if any, and
// keeps a size that has stood for half a second in "window.dat". Returns true when the
// textures did not survive, so the caller loads every picture again.
bool resize_window();
