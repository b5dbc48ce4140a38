// The game-over screen with its name entry and pause, and the victory screen after level 8.
#pragma once

// Frames shown of the victory screen; reset to 0 when it hands over, so each completed game
// starts it afresh.
extern int victory_frames;

void game_over_screen();
void victory_screen();

// The gamepad's letter picker of the name entry: moves the picked letter by step through the
// characters a keyboard can enter (space, [ \ ] ^ _ ` and a to z, wrapping) and shows it after
// the name; a step of 0 only shows it. Hidden again, on "a", once a name is committed.
void step_picked_letter(int step);
char picked_letter();
