// The size the player last gave the game's window, kept in "window.dat" beside "opt.dat".
#pragma once

#include <string>

struct WindowSize {
    int width;
    int height;
};

// The window's size when no size has been kept.
constexpr WindowSize designed_window_size{800, 600};

// "window.dat" in the folder of settings_path.
std::string window_size_path();
// The size the file holds: its first line, two whole numbers of pixels with one blank between,
// each side from 100 to 16384. A missing, unreadable, longer or otherwise damaged file gives
// designed_window_size.
WindowSize read_window_size(const std::string &path);
// Writes "WIDTH HEIGHT" and a line end through the settings' own safe save; failure is silent.
void save_window_size(const std::string &path, WindowSize size);
