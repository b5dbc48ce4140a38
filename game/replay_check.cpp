// The headless check of a recorded game: played again from its input records with the rules alone, and compared.
#include "game/replay_check.h"

#include <optional>

#include "core/state.h"
#include "game/replay.h"
#include "game/rules.h"
#include "game/step.h"

// The state strings a check sets for its game, put back afterwards.
struct HandOver {
    std::string screen;
    std::string subscreen;
    std::string play_mode;
    std::uint8_t running;
};

static ReplayVerdict verdict_of(const ReplayFile &replay, std::size_t frames, const CheckDifference &difference)
{
    if (difference.frame != 0)
        return ReplayVerdict{false, difference.frame, "state check"};
    if (frames != replay.frames.size())
        return ReplayVerdict{false, frames, "frames"};
    if (game.level != replay.level)
        return ReplayVerdict{false, frames, "level"};
    if (game.score != replay.score)
        return ReplayVerdict{false, frames, "score"};
    if (game.play_frames != replay.play_frames)
        return ReplayVerdict{false, frames, "time"};
    return ReplayVerdict{true, 0, ""};
}

ReplayRun run_replay(const ReplayFile &replay)
{
    const HandOver before{screen, subscreen, play_mode, running};
    play_mode.clear();
    start_replaying(replay);
    new_game();
    screen = "game";
    std::size_t frames = 0;
    while (screen == "game" && !replay_frames_done()) {
        step_game(next_replayed_record());
        ++frames;
    }
    const CheckDifference difference = first_check_difference();
    ReplayRun run{verdict_of(replay, frames, difference), game.level, game.score, game.play_frames, frames,
                  difference.frame != 0 ? first_differing_field(difference.recorded, difference.played) : ""};
    stop_game_record();
    new_game();
    screen = before.screen;
    subscreen = before.subscreen;
    play_mode = before.play_mode;
    running = before.running;
    return run;
}

ReplayVerdict verify_replay(const ReplayFile &replay)
{
    return run_replay(replay).verdict;
}

bool check_replay(const std::string &path, std::ostream &out)
{
    std::string error;
    const std::optional<ReplayFile> replay = load_replay(path, error);
    if (!replay) {
        out << path << ": refused: " << error << "\n";
        return false;
    }
    return report_replay_check(path, *replay, out);
}

bool report_replay_check(const std::string &name, const ReplayFile &replay, std::ostream &out)
{
    const ReplayRun run = run_replay(replay);
    out << name << ": level " << run.level << ", score " << run.score << ", time " << run.play_frames / 60;
    if (run.verdict.field == "state check") {
        out << ": differs first at frame " << run.verdict.frame << " in the " << run.check_field << "\n";
    } else if (run.verdict.field == "frames") {
        out << ": the game ended at frame " << run.frames << ", the recorded one at frame " << replay.frames.size()
            << "\n";
    } else if (!run.verdict.matches) {
        out << ": differs from the recorded level " << replay.level << ", score " << replay.score << ", time "
            << replay.play_frames / 60 << " at the end\n";
    } else {
        out << ": matches the recorded result\n";
    }
    return run.verdict.matches;
}
