// A submitted game's checks in the order of their cost: the file, the seed, the time it needed, the name, then the game played again.
#include "server/submission.h"

#include <vector>

#include "core/names.h"
#include "game/replay_check.h"
#include "server/answer.h"

// A frame of play is 16 ms: 62.5 a second. The clocks of the server and the player's machine,
// and the moments between the seed's arrival and the first frame, are given a few seconds.
constexpr std::int64_t frame_ms = 16;
constexpr std::int64_t slack_ms = 5000;

static SubmissionVerdict refuse(int status, const std::string &line) { return SubmissionVerdict{status, line}; }

SubmissionVerdict check_submission(const std::string &body, const IssuedGame &game, std::int64_t now_ms,
                                   ReplayFile &replay)
{
    std::string error;
    std::optional<ReplayFile> read = decode_replay(std::vector<unsigned char>(body.begin(), body.end()), error);
    if (!read)
        return refuse(400, "the replay is refused: " + error);
    replay = std::move(*read);
    if (replay.version != 2)
        return refuse(400, "the replay is of format version " + std::to_string(replay.version) + ", which holds no seed");
    if (replay.seed != game.seed)
        return refuse(422, "the game was not played with the seed issued for game " + std::to_string(game.id));
    if (replay.frames.size() > longest_game_frames)
        return refuse(422, "the game is longer than four hours");
    const std::int64_t played_ms = static_cast<std::int64_t>(replay.frames.size()) * frame_ms;
    const std::int64_t since_ms = now_ms - game.issued_ms;
    if (played_ms > since_ms + slack_ms)
        return refuse(422, "the game's " + std::to_string(played_ms / 1000) + " s of play do not fit in the "
                               + std::to_string(since_ms / 1000) + " s since its seed was issued");
    if (!name_is_enterable(replay.name))
        return refuse(422, "the name is not one the name entry can give");
    const ReplayVerdict verdict = verify_replay(replay);
    if (!verdict.matches)
        return refuse(422, "the game does not play to what it claims: " + verdict.field + " differs at frame "
                               + std::to_string(verdict.frame));
    return SubmissionVerdict{0, ""};
}
