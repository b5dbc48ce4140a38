// The input record: what the play screen takes from input in one frame, the one thing that steps the game.
#pragma once

#include <cstdint>

#include "core/replay_file.h"

// The frame's one taken event (event_none where none was taken: in drop mode, or with none
// waiting); the actions the screen asked for and got (where it did not ask, what the frame
// before held, so that a held key makes one run of frames in a replay); the pause the frame
// loop set before the frame (the window lost its focus or was minimised).
struct InputRecord {
    FrameEvent event;
    bool left;
    bool right;
    bool drop;
    bool pause;
    bool menu;
    bool outside_pause;
};

// The record as a replay's frame keeps it, and back.
std::uint16_t frame_bits_of(const InputRecord &record);
InputRecord record_of_frame_bits(std::uint16_t bits);
