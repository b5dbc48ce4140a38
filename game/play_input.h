// The play screen's input record of each frame: taken live from the input layer, asking only what the step will use, or the replay's.
#pragma once

#include "game/input_record.h"

// The record the frame about to be stepped takes: the replay's when one is played back (the
// backquote is still read live), else taken from the input layer as the step will use it:
// while paused one event of any key and the taps forgotten; in play one event outside drop
// mode (the turns), Escape held, and every fourth frame of a game the held keys sampled.
// pause_state is the frame's own when it returns.
InputRecord frame_input_record();
