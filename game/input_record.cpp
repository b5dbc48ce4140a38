// The input record: what the play screen takes from input in one frame, the one thing that steps the game.
#include "game/input_record.h"

std::uint16_t frame_bits_of(const InputRecord &record)
{
    return static_cast<std::uint16_t>(record.event | (record.left ? frame_left : 0) | (record.right ? frame_right : 0)
                                      | (record.drop ? frame_drop : 0) | (record.pause ? frame_pause : 0)
                                      | (record.menu ? frame_menu : 0)
                                      | (record.outside_pause ? frame_outside_pause : 0));
}

InputRecord record_of_frame_bits(std::uint16_t bits)
{
    return InputRecord{static_cast<FrameEvent>(bits & frame_event_mask), (bits & frame_left) != 0,
                       (bits & frame_right) != 0, (bits & frame_drop) != 0, (bits & frame_pause) != 0,
                       (bits & frame_menu) != 0, (bits & frame_outside_pause) != 0};
}
