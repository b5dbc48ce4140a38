// The game-over screen with its name entry and pause, and the victory screen after level 8.
#pragma once

#include <string>

// Reset by new_game.
extern std::string entered_name;
extern int game_over_frames;

void game_over_screen();
void victory_screen();
