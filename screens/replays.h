// Watching a recorded game: the speed, the pause, the lines shown over it and the way back to the high scores.
#pragma once

// The watching starts again: at 1 x, not paused (the replay is already set to be played back).
// The caption names whose game it is: the name, or without one the last game played (last_game,
// for "last.rpl") or a nameless player's (a row's, a shared one).
void begin_watching(bool last_game);
// One pass of the screen "game" while a replay is watched: Left and Right change the speed
// (1, 2, 4, 8 x), the pause key pauses, Escape, the replay's end or the game's end go back to
// the high-score page. The player's keys never reach the game played back.
void watch_frame();
