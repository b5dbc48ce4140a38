// The game-over screen with its name entry and pause, and the victory screen after level 8.
#pragma once

// Frames shown of the victory screen; reset to 0 when it hands over, so each completed game
// starts it afresh.
extern int victory_frames;

void game_over_screen();
void victory_screen();

