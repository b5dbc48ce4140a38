// The screen "game": a game started, played or watched, and the recorded game kept when it ends.
#pragma once

#include "core/replay_file.h"

// Starts a game as the main page's items do: cursor hidden, a new game in the given mode,
// the game music from the start. A game in the mode "" is recorded, unless a replay was just
// set to be played back.
void start_game(const char *mode);

// One frame of the screen "game": the play screen, or a replay being watched. A recorded game
// that ends in it is kept (screens/kept_games).
void game_screen_frame();
// The play screen plays the replay back from its start (screens/replays); last_game when it is
// "last.rpl", the last game played.
void watch_replay(const ReplayFile &replay, bool last_game);
