// The game's record of input, frame by frame: taken live from the player (and recorded), or played back from a replay.
#pragma once

#include <cstdint>
#include <string>

#include "core/controls.h"
#include "core/replay_file.h"

// What the event taken in a frame did; a pointer move sets pointer_x and pointer_y.
struct TakenEvent {
    FrameEvent kind;
    bool pointer_moved;
    int pointer_x;
    int pointer_y;
};

// A game played live is recorded from start_recording on; one played back takes its input and
// its blocks' colours from the replay given to start_replaying. stop_game_record ends both: the
// blocks' colours come from std::rand again, unrecorded (the tutorial, the menus' games).
void start_recording();
void start_replaying(const ReplayFile &replay);
void stop_game_record();
bool recording_game();
bool replaying_game();

// Every play-screen frame starts and ends its record. The start applies the pause the frame
// loop set (recorded live; when played back, the recorded one, whatever the viewer's window
// did); the end takes the game's state check every check_interval frames, recorded or, when
// played back, compared with the recorded one.
void begin_game_frame();
void end_game_frame();

// The play screen's input within a frame, in the order it asks. Without any_key_counts a key's
// press or release other than a turn is taken as nothing, as the running game drops it. A
// recorded quit is not played back: it ended the program that recorded it, and the replay ends
// with its frames.
TakenEvent take_game_event(bool any_key_counts);
bool action_held_in_game(Action action);
bool action_sampled_in_game(Action action);
void forget_game_taps();

// A new block's four colours, each first_colour or the one after: drawn from std::rand (and
// recorded when recording), or the next four of the replay. The particles draw from the same
// generator, so the effects switch and the frames' timing would change what it gives.
void colour_new_block(int colours[4], int first_colour);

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
