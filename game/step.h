// The game's step: one frame of the game from one input record, with no window, sound or picture.
#pragma once

#include "game/input_record.h"

// Steps the game by one frame of the screen "game" from its input record: the pause, or a
// frame of play (the frame counter, settling, drop mode, the drop timer, the event's turn of
// the block, the way back to the menu, the held keys every fourth frame, landing and the
// countdown), then the explosion animation's frame, the tutorial's script, and last the
// frame's record (end_game_frame). game_events tells, in order, what the frame did for the
// play screen to sound and show.
void step_game(const InputRecord &input);
