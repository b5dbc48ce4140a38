// The state strings and flags through which the screens hand control to one another.
#pragma once

#include <cstdint>
#include <string>

// Application state. Zero or empty before start-up; start-up sets the start values. After
// that the screens, the game's step (game/step and the rules) and the frame loop change them,
// as named beside each field; the headless check of a replay puts back the state strings and
// running as it found them.
extern std::string screen;        // "intro", "game", "gameover", "koniecgry": the screens and the step
extern std::string subscreen;     // menu page, or "" / "spada_klocek" on the play screen: the same
extern std::string play_mode;     // "" or "tutorial": start_game, and the tutorial's script at its end
extern std::uint8_t running;      // the frame loop goes on while this is not 0: any screen, or the step, on a quit
extern int iconify_requested;     // 1 asks the loop to minimise the window and pause: the screens' backquote
extern int pause_state;           // 0 running, 1 paused waiting for a release, 2 waiting for a press: the loop
                                  // (a lost focus, a minimised window), the step, and new_game (0)
extern int fullscreen_changed;    // 1 while the options page owes a window re-creation; enter_menu clears it
extern std::uint32_t next_frame_ticks;  // SDL tick at which the next frame is due: the frame loop
// Position of the last mouse-motion event; written by the menus and the play screen.
extern int mouse_x;
extern int mouse_y;

// The folder of loose media files, relative to the program directory; set at start-up.
extern std::string media_dir;

// The way into the menu's page from elsewhere: screen "intro", the page, and no window
// re-creation owed by the options page.
void enter_menu(const char *page);
