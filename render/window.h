// The OpenGL window, the audio device and the fixed GL state under which everything is drawn.
#pragma once

#include <cstdint>
#include <string>

// Stored by open_display_and_audio and recreate_window; recovery_state is reset by both.
struct WindowState {
    int width;
    int height;
    int fullscreen;
    int recovery_state;
};
extern WindowState window_state;

// Reads the application state (SDL_GetAppState); tests replace it to drive fullscreen_regained.
extern std::uint8_t (*read_app_state)();
// Minimises the window (SDL_WM_IconifyWindow); tests replace it to see the frame loop ask.
extern int (*iconify_window)();

// Logs the result of starting the SDL subsystem "video" or "audio".
void log_subsystem_start(const char *subsystem, int result);
void open_display_and_audio(const std::string &caption, int width, int height, int fullscreen);
void recreate_window(const std::string &caption, int fullscreen);
void apply_gl_state();
int fullscreen_regained();
