// The game-over screen and the victory screen.
#include "screens/game_over.h"

std::string entered_name;
int game_over_frames = 0;

void game_over_screen() {}
void victory_screen() {}
