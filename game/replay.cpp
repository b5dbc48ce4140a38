// The game's record of input, frame by frame: recorded from the player's game, or played back from a replay.
#include "game/replay.h"

#include <optional>

#include "core/files.h"
#include "core/state.h"
#include "game/block_colours.h"
#include "game/rules.h"

enum class Source { live, recording, replaying };
static Source source = Source::live;
// The recording or the replay played back, the next frame to play back, the last frame's
// record and the pause it ended with, the first check that differed and the seed asked for.
static ReplayFile record;
static std::size_t next_frame = 0;
static InputRecord last_record{};
static int last_pause = 0;
static CheckDifference difference;
static std::optional<std::uint32_t> next_seed;

static void reset_record()
{
    next_frame = 0;
    last_record = InputRecord{};
    last_pause = 0;
    difference = CheckDifference{0, 0, 0};
}

void start_recording()
{
    source = Source::recording;
    record = ReplayFile{};
    record.version = replay_format_version;
    record.seed = next_seed ? *next_seed : draw_game_seed();
    next_seed.reset();
    give_next_game_seed(record.seed);
    play_recorded_colours(nullptr);
    reset_record();
}

void start_replaying(const ReplayFile &replay)
{
    source = Source::replaying;
    record = replay;
    give_next_game_seed(record.seed);
    play_recorded_colours(record.version == 1 ? &record.colours : nullptr);
    reset_record();
}

void stop_game_record()
{
    source = Source::live;
    play_recorded_colours(nullptr);
}

bool recording_game()
{
    return source == Source::recording;
}

bool replaying_game()
{
    return source == Source::replaying;
}

void set_next_game_seed(std::uint32_t seed)
{
    next_seed = seed;
}

InputRecord next_replayed_record()
{
    InputRecord played = record_of_frame_bits(next_frame < record.frames.size() ? record.frames[next_frame] : 0);
    if (played.event == event_quit)
        played.event = event_none;
    pause_state = played.outside_pause ? 1 : last_pause;
    return played;
}

const InputRecord &last_input_record()
{
    return last_record;
}

int pause_after_last_frame()
{
    return last_pause;
}

// The state check is taken only at the frames that keep one: it hashes the whole well.
void end_game_frame(const InputRecord &played)
{
    last_record = played;
    last_pause = pause_state;
    if (source == Source::recording) {
        record.frames.push_back(frame_bits_of(played));
        if (record.frames.size() % check_interval == 0)
            record.checks.push_back(state_check());
    } else if (source == Source::replaying) {
        ++next_frame;
        const std::size_t check = next_frame / check_interval;
        if (next_frame % check_interval != 0 || check > record.checks.size() || difference.frame != 0)
            return;
        const std::uint16_t check_played = state_check();
        if (record.checks[check - 1] != check_played)
            difference = CheckDifference{next_frame, record.checks[check - 1], check_played};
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
