// The game's record of input, frame by frame: taken live from the player (and recorded), or played back from a replay.
#include "game/replay.h"

#include <SDL.h>

#include <cstdlib>

#include "core/files.h"
#include "core/input.h"
#include "core/state.h"
#include "game/rules.h"

enum class Source { live, recording, replaying };
static Source source = Source::live;
// The recording or the replay played back, the next frame and colour to play back, the
// frame being built and the pause the last frame ended with.
static ReplayFile record;
static std::size_t next_frame = 0;
static std::size_t next_colour = 0;
static std::uint16_t frame_bits = 0;
static int pause_after_last_frame = 0;
static CheckDifference difference;

static void reset_record()
{
    next_frame = 0;
    next_colour = 0;
    frame_bits = 0;
    pause_after_last_frame = 0;
    difference = CheckDifference{0, 0, 0};
}

void start_recording()
{
    source = Source::recording;
    record = ReplayFile{};
    reset_record();
}

void start_replaying(const ReplayFile &replay)
{
    source = Source::replaying;
    record = replay;
    reset_record();
}

void stop_game_record()
{
    source = Source::live;
}

bool recording_game()
{
    return source == Source::recording;
}

bool replaying_game()
{
    return source == Source::replaying;
}

// The actions asked for keep the last frame's answers until the screen asks again: a frame
// that does not ask (held keys are read every fourth frame) then repeats its neighbours, and a
// held key makes one run of frames in the file, not one every few frames. The pause the loop
// sets shows as a pause_state of 1 that the last frame did not leave.
void begin_game_frame()
{
    if (source == Source::replaying) {
        frame_bits = next_frame < record.frames.size() ? record.frames[next_frame] : 0;
        pause_state = (frame_bits & frame_outside_pause) != 0 ? 1 : pause_after_last_frame;
        return;
    }
    const std::uint16_t kept = frame_bits & (frame_left | frame_right | frame_drop | frame_pause | frame_menu);
    frame_bits = static_cast<std::uint16_t>(kept | (pause_state == 1 && pause_after_last_frame != 1 ? frame_outside_pause : 0));
}

// The state check is taken only at the frames that keep one: it hashes the whole well.
void end_game_frame()
{
    pause_after_last_frame = pause_state;
    if (source == Source::recording) {
        record.frames.push_back(frame_bits);
        if (record.frames.size() % check_interval == 0)
            record.checks.push_back(state_check());
    } else if (source == Source::replaying) {
        ++next_frame;
        const std::size_t check = next_frame / check_interval;
        if (next_frame % check_interval != 0 || check > record.checks.size() || difference.frame != 0)
            return;
        const std::uint16_t played = state_check();
        if (record.checks[check - 1] != played)
            difference = CheckDifference{next_frame, record.checks[check - 1], played};
    }
}

static FrameEvent live_event_kind(const SDL_Event &event)
{
    if (event.type == SDL_QUIT)
        return event_quit;
    if (event.type == SDL_KEYUP)
        return event_key_up;
    if (event.type != SDL_KEYDOWN)
        return event_none;
    if (event.key.keysym.sym == action_key(action_rotate_ccw))
        return event_rotate_ccw;
    if (event.key.keysym.sym == action_key(action_rotate_cw))
        return event_rotate_cw;
    return event_key_down;
}

TakenEvent take_game_event(bool any_key_counts)
{
    TakenEvent taken{event_none, false, 0, 0};
    if (source == Source::replaying) {
        const FrameEvent kind = static_cast<FrameEvent>(frame_bits & frame_event_mask);
        taken.kind = kind == event_quit ? event_none : kind;
        return taken;
    }
    SDL_Event event;
    if (!take_event(event))
        return taken;
    taken.kind = live_event_kind(event);
    if (!any_key_counts && (taken.kind == event_key_up || taken.kind == event_key_down))
        taken.kind = event_none;
    if (event.type == SDL_MOUSEMOTION)
        taken = TakenEvent{event_none, true, event.motion.x, event.motion.y};
    frame_bits = static_cast<std::uint16_t>(frame_bits | taken.kind);
    return taken;
}

static std::uint16_t action_bit(Action action)
{
    switch (action) {
    case action_left:
        return frame_left;
    case action_right:
        return frame_right;
    case action_drop:
        return frame_drop;
    case action_pause:
        return frame_pause;
    case action_menu:
        return frame_menu;
    default:
        return 0;
    }
}

static bool taken_action(Action action, bool live)
{
    const std::uint16_t bit = action_bit(action);
    if (source == Source::replaying)
        return (frame_bits & bit) != 0;
    frame_bits = static_cast<std::uint16_t>(live ? frame_bits | bit : frame_bits & ~bit);
    return live;
}

bool action_held_in_game(Action action)
{
    return taken_action(action, source == Source::replaying || key_held(action_key(action)));
}

bool action_sampled_in_game(Action action)
{
    return taken_action(action, source == Source::replaying || key_sampled(action_key(action)));
}

void forget_game_taps()
{
    if (source != Source::replaying)
        forget_taps();
}

// A replay keeps which of the level's two colours each square got. One that runs out of
// colours (its frames and colours do not belong together) goes on with drawn ones, and its
// checks then show where it went astray.
void colour_new_block(int colours[4], int first_colour)
{
    for (int i = 0; i < 4; ++i) {
        if (source == Source::replaying && next_colour < record.colours.size()) {
            colours[i] = first_colour + record.colours[next_colour++];
            continue;
        }
        colours[i] = std::rand() % 2 + first_colour;
        if (source == Source::recording)
            record.colours.push_back(static_cast<std::uint8_t>(colours[i] - first_colour));
    }
}

bool replay_frames_done()
{
    return next_frame >= record.frames.size();
}

CheckDifference first_check_difference()
{
    return difference;
}

const ReplayFile &replay_played()
{
    return record;
}

ReplayFile recorded_game(int level, int score, int play_frames, const std::string &name)
{
    ReplayFile game = record;
    game.game_version = KOLVANE_VERSION;
    game.name = name.substr(0, longest_name);
    game.effects_off = settings.effects_off;
    game.level = level;
    game.score = score;
    game.play_frames = play_frames;
    return game;
}
