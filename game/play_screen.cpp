// The play screen.
#include "game/play_screen.h"

void play_screen_frame() {}
void draw_hud() {}
