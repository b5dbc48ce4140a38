// Watching a recorded game: the speed, the pause, the lines shown over it and the way back to the high scores.
#pragma once

// The watching starts again: at 1 x, not paused (the replay is already set to be played back).
void begin_watching();
// One pass of the screen "game" while a replay is watched: Left and Right change the speed
// (1, 2, 4, 8 x), the pause key pauses, Escape, the replay's end or the game's end go back to
// the high-score page. The player's keys never reach the game played back.
void watch_frame();
