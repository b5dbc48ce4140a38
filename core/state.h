// The state strings and flags through which the screens hand control to one another.
#pragma once

#include <cstdint>
#include <string>

// Application state. Zero or empty before start-up; start-up sets the start values,
// and after that only the screens named beside each field change it.
extern std::string screen;        // "intro", "game", "gameover", "koniecgry"
extern std::string subscreen;     // menu page, or "" / "spada_klocek" on the play screen
extern std::string play_mode;     // "" or "tutorial"
extern std::uint8_t running;      // the frame loop goes on while this is not 0
extern int iconify_requested;     // 1 asks the loop to minimise the window and pause
extern int pause_state;           // 0 running, 1 paused waiting for a release, 2 waiting for a press
extern int fullscreen_changed;    // 1 while the options page owes a window re-creation
extern std::uint32_t next_frame_ticks;  // SDL tick at which the next frame is due
// Position of the last mouse-motion event; written by the menus and the play screen.
extern int mouse_x;
extern int mouse_y;

// The folder of loose media files, relative to the program directory; set at start-up.
extern std::string media_dir;
