// The menu screen and its main page.
#pragma once

// Starts a game as the main page's items do: cursor hidden, a new game in the given mode,
// the game music from the start. A game in the mode "" is recorded, unless a replay was just
// set to be played back.
void start_game(const char *mode);

void menu_screen();
void main_page();
