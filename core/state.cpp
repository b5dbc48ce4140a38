// Storage for the application state strings and flags.
#include "core/state.h"

std::string screen;
std::string subscreen;
std::string play_mode;
std::uint8_t running = 1;
int iconify_requested = 0;
int pause_state = 0;
int fullscreen_changed = 0;
std::uint32_t next_frame_ticks = 0;
std::string media_dir;
int mouse_x = 0;
int mouse_y = 0;

void enter_menu(const char *page)
{
    screen = "intro";
    subscreen = page;
    fullscreen_changed = 0;
}
