// The game's record of input, frame by frame: recorded from the player's game, or played back from a replay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/replay_file.h"
#include "game/input_record.h"

// A game played live is recorded from start_recording on: its seed is the one
// set_next_game_seed gave since the last recorded game, or one drawn for it, and it seeds the
// blocks' colours at the new_game that follows. One played back takes its input records, and
// its seed or (the first format) its blocks' colours, from the replay given to
// start_replaying, also from the new_game that follows. stop_game_record ends both; a game not
// recorded draws its own seed.
void start_recording();
void start_replaying(const ReplayFile &replay);
void stop_game_record();
bool recording_game();
bool replaying_game();
// The seed of the next recorded game (a seed given by a server, say), instead of one drawn.
void set_next_game_seed(std::uint32_t seed);

// The replay's record of the frame about to be played. The pause the frame loop set comes
// from it too: pause_state becomes the recorded one, whatever the viewer's window did. A
// recorded quit is not played back: it ended the program that recorded it, and the replay
// ends with its frames.
InputRecord next_replayed_record();
// The record of the last frame stepped: a live frame keeps its actions where it does not ask.
const InputRecord &last_input_record();
// The pause_state the last frame stepped ended with: a 1 it did not leave was set by the loop.
int pause_after_last_frame();
// Called by the step at the end of each frame: the record is kept (recorded, when recording);
// every check_interval frames the game's state check is recorded or, when played back,
// compared with the recorded one.
void end_game_frame(const InputRecord &record);

// Whether every recorded frame has been played back.
bool replay_frames_done();
// The first recorded check that differed while playing back: its frame (counted from 1) and
// the bits of both, or frame 0 while none has.
struct CheckDifference {
    std::size_t frame;
    std::uint16_t recorded;
    std::uint16_t played;
};
CheckDifference first_check_difference();
// The replay being played back.
const ReplayFile &replay_played();

// The game recorded so far, with its result and the player's name.
ReplayFile recorded_game(int level, int score, int play_frames, const std::string &name);
