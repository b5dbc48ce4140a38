// The play screen: one frame of the game itself and its counter column.
#pragma once

void play_screen_frame();
void draw_hud();
