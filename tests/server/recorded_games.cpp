// Real games for the server's tests, recorded headlessly from a player's input with a seed of the test's choosing.
#include "tests/server/recorded_games.h"

#include "core/state.h"
#include "game/replay.h"
#include "game/rules.h"
#include "game/step.h"
#include "tests/server/server_support.h"

ReplayFile read_replay(const std::string &bytes)
{
    std::string error;
    std::optional<ReplayFile> replay = decode_replay(std::vector<unsigned char>(bytes.begin(), bytes.end()), error);
    return replay ? *replay : ReplayFile{};
}

std::vector<std::uint16_t> recorded_frames(const std::string &name)
{
    return read_replay(read_test_file("replays/" + name)).frames;
}

std::string play_and_record(std::uint32_t seed, const std::vector<std::uint16_t> &frames, const std::string &name,
                            std::size_t count)
{
    set_next_game_seed(seed);
    start_recording();
    new_game();
    screen = "game";
    for (std::size_t i = 0; i < frames.size() && i < count && screen == "game"; ++i)
        step_game(record_of_frame_bits(frames[i]));
    const ReplayFile replay = recorded_game(game.level, game.score, game.play_frames, name);
    stop_game_record();
    new_game();
    screen.clear();
    return encode_replay(replay);
}

std::string edited(const std::string &bytes, void (*change)(ReplayFile &))
{
    ReplayFile replay = read_replay(bytes);
    change(replay);
    return encode_replay(replay);
}
