// The game as a simulation: the step from input records, its events, the seeded colours, recording, and the headless check of recorded games.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/state.h"
#include "game/block_colours.h"
#include "game/replay.h"
#include "game/replay_check.h"
#include "game/rules.h"
#include "game/step.h"
#include "tests/support/test_files.h"

namespace {

ReplayFile recorded(const std::string &name)
{
    std::string error;
    const std::optional<ReplayFile> replay = load_replay(SOURCE_DIR "/tests/replays/" + name, error);
    EXPECT_TRUE(replay) << name << ": " << error;
    return replay.value_or(ReplayFile{});
}

const char *const recorded_games[] = {"long.rpl", "level-six.rpl", "pause.rpl", "game-over.rpl", "effects-off.rpl",
                                      "long-v2.rpl", "level-six-v2.rpl", "pause-v2.rpl", "game-over-v2.rpl",
                                      "effects-off-v2.rpl"};

InputRecord no_input()
{
    return InputRecord{event_none, false, false, false, false, false, false};
}

class Step : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 10; ++i)
            high_scores.entries[i] = HighScoreEntry{"someone", 1, 10, 300 - 10 * i};
        std::srand(1);
        stop_game_record();
        play_mode.clear();
        new_game();
        screen = "game";
        subscreen.clear();
        running = 1;
    }
    void TearDown() override { stop_game_record(); }
};

// The file's version and the game's seed and result as they were recorded: every game plays
// again to its result from its input records alone, and the check can be made again at once.
TEST_F(Step, EveryRecordedGameMatchesWhenPlayedAgainWithTheRulesAlone)
{
    for (const char *name : recorded_games) {
        SCOPED_TRACE(name);
        const ReplayFile replay = recorded(name);
        EXPECT_EQ(replay.version, std::string(name).find("-v2") != std::string::npos ? 2 : 1);
        for (int time = 0; time < 2; ++time) {
            const ReplayVerdict verdict = verify_replay(replay);
            EXPECT_TRUE(verdict.matches) << verdict.field << " at frame " << verdict.frame;
            EXPECT_EQ(verdict.frame, 0u);
            EXPECT_EQ(verdict.field, "");
        }
    }
}

// The check leaves the game as a new game leaves it, and the state strings as it found them.
TEST_F(Step, TheCheckLeavesTheGameNewAndTheScreenAsItWas)
{
    screen = "intro";
    subscreen = "highscore";
    verify_replay(recorded("long.rpl"));
    EXPECT_EQ(screen, "intro");
    EXPECT_EQ(subscreen, "highscore");
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.play_frames, 0);
    EXPECT_EQ(game.level, 1);
    EXPECT_FALSE(replaying_game());
}

struct Edit {
    const char *game;
    const char *what;
    std::function<void(ReplayFile &)> change;
    const char *field;
    std::size_t frame;  // 0: any frame after the first
};

// Each edit is found at the first frame and in the field where it differs.
TEST_F(Step, AnEditedGameDiffersAtItsFrameAndField)
{
    const Edit edits[] = {
        {"game-over.rpl", "the first block's first square in the other colour", [](ReplayFile &r) { r.colours[0] ^= 1; },
         "state check", 16},
        {"game-over-v2.rpl", "another seed", [](ReplayFile &r) { r.seed ^= 1; }, "state check", 0},
        {"long-v2.rpl", "a score that was not reached", [](ReplayFile &r) { r.score += 1; }, "score", 0},
        {"long-v2.rpl", "a level that was not reached", [](ReplayFile &r) { r.level += 1; }, "level", 0},
        {"long.rpl", "a frame of play more", [](ReplayFile &r) { r.play_frames += 1; }, "time", 0},
        {"game-over-v2.rpl", "frames after the game ended",
         [](ReplayFile &r) { r.frames.insert(r.frames.end(), 2 * check_interval, 0); }, "frames", 0},
        {"pause-v2.rpl", "a pause the loop never set, early in the game",
         [](ReplayFile &r) { r.frames[40] |= frame_outside_pause; }, "state check", 48},
    };
    for (const Edit &edit : edits) {
        SCOPED_TRACE(edit.what);
        ReplayFile replay = recorded(edit.game);
        const std::size_t recorded_frames = replay.frames.size();
        edit.change(replay);
        const ReplayVerdict verdict = verify_replay(replay);
        EXPECT_FALSE(verdict.matches);
        EXPECT_EQ(verdict.field, edit.field);
        if (edit.frame != 0) {
            EXPECT_EQ(verdict.frame, edit.frame);
        } else {
            EXPECT_GT(verdict.frame, 0u);
        }
        if (std::string(edit.field) == "frames") {
            EXPECT_EQ(verdict.frame, recorded_frames);
        }
    }
}

// The line --check-replay prints, from the same run.
TEST_F(Step, TheChecksLineSaysWhatDiffered)
{
    std::ostringstream out;
    ReplayFile replay = recorded("game-over.rpl");
    EXPECT_TRUE(report_replay_check("game-over.rpl", replay, out));
    replay.colours[0] ^= 1;
    EXPECT_FALSE(report_replay_check("edited", replay, out));
    EXPECT_EQ(out.str(), "game-over.rpl: level 1, score 0, time 9: matches the recorded result\n"
                         "edited: level 1, score 0, time 9: differs first at frame 16 in the block\n");
}

// The blocks of a game come from its seed alone: whatever std::rand gives meanwhile, the same
// seed gives the same blocks, and another seed other blocks; both colours come up.
TEST_F(Step, TheSameSeedGivesTheSameBlocks)
{
    const auto blocks_of = [](std::uint32_t seed) {
        seed_block_colours(seed);
        std::vector<int> colours;
        int block[4];
        for (int i = 0; i < 50; ++i) {
            std::rand();
            colour_new_block(block, 2);
            colours.insert(colours.end(), block, block + 4);
        }
        return colours;
    };
    const std::vector<int> first = blocks_of(7);
    EXPECT_EQ(blocks_of(7), first);
    EXPECT_NE(blocks_of(8), first);
    int seconds = 0;
    for (int colour : first) {
        ASSERT_TRUE(colour == 2 || colour == 3) << colour;
        seconds += colour - 2;
    }
    EXPECT_GT(seconds, 70);
    EXPECT_LT(seconds, 130);
}

// A seed given for the next recorded game is its seed, once: the game after draws its own.
TEST_F(Step, AGivenSeedIsTheNextRecordedGamesOnly)
{
    set_next_game_seed(123456789u);
    start_recording();
    new_game();
    const int first_block[4] = {block.colours[0], block.colours[1], block.colours[2], block.colours[3]};
    EXPECT_EQ(recorded_game(1, 0, 0, "").seed, 123456789u);
    start_recording();
    new_game();
    EXPECT_NE(recorded_game(1, 0, 0, "").seed, 123456789u);
    seed_block_colours(123456789u);
    int again[4];
    colour_new_block(again, 0);
    EXPECT_EQ(std::vector<int>(again, again + 4), std::vector<int>(first_block, first_block + 4));
}

// A game stepped from made-up input records, recorded, plays again to the same result, in
// memory and through its file.
TEST_F(Step, ARecordedGamePlaysAgainToItsResult)
{
    TempDir dir;
    std::srand(99);
    screen = "intro";
    start_recording();
    new_game();
    screen = "game";
    // Each block goes to a column of its own and drops there; keys and pauses come at random.
    std::uint32_t noise = 12345;
    int target = 0;
    for (int frame = 0; frame < 40000 && screen == "game"; ++frame) {
        noise = noise * 1103515245u + 12345u;
        if (block.row == 0 && game.drop_counter == game.drop_interval)
            target = static_cast<int>((noise >> 8) % (well_columns - 1));
        InputRecord input = no_input();
        input.left = block.column > target || (noise >> 10) % 50 == 0;
        input.right = block.column < target || (noise >> 11) % 50 == 0;
        input.drop = block.column == target && (noise >> 12) % 4 == 0;
        input.pause = (noise >> 14) % 400 == 0;
        input.event = static_cast<FrameEvent>((noise >> 16) % 5);
        input.outside_pause = pause_state == 0 && (noise >> 20) % 900 == 0;
        step_game(input);
    }
    ASSERT_NE(screen, "game") << "the made-up player never ended the game";
    const ReplayFile game_played = recorded_game(game.level, game.score, game.play_frames, "x");
    EXPECT_GT(game.score, 0);
    const ReplayVerdict verdict = verify_replay(game_played);
    EXPECT_TRUE(verdict.matches) << verdict.field << " at frame " << verdict.frame;
    ASSERT_TRUE(save_replay(dir.path + "played.rpl", game_played));
    std::ostringstream out;
    EXPECT_TRUE(check_replay(dir.path + "played.rpl", out)) << out.str();
}

// What a frame did comes out in the order it happened: the turn of the block by the event,
// the held keys' drop, and in a later frame the landing that marks a figure.
TEST_F(Step, AFramesEventsComeInTheOrderTheyHappened)
{
    game.key_repeat = 4;
    block.row = 3;
    InputRecord input = no_input();
    input.drop = true;
    step_game(input);
    ASSERT_EQ(game_events.size(), 1u);
    EXPECT_EQ(game_events[0].kind, GameEventKind::block_dropped);
    EXPECT_EQ(subscreen, "spada_klocek");

    for (int y = 13; y < well_rows; ++y)
        board.cells[0][y] = board.cells[1][y] = 0;
    block.column = 0;
    block.row = 9;
    for (int &colour : block.colours)
        colour = 0;
    step_game(no_input());
    EXPECT_TRUE(game_events.empty());
    step_game(no_input());
    ASSERT_EQ(game_events.size(), 1u);
    EXPECT_EQ(game_events[0].kind, GameEventKind::countdown_started);
    EXPECT_EQ(game.countdown, 599);  // set when the block landed, and ticked in the same frame

    input = no_input();
    input.menu = true;
    step_game(input);
    ASSERT_EQ(game_events.size(), 1u);
    EXPECT_EQ(game_events[0].kind, GameEventKind::back_to_menu);
    EXPECT_EQ(screen, "intro");
    EXPECT_EQ(subscreen, "main");
}

// A pause set by the loop pauses the next step; the pause ends on a release and a press.
TEST_F(Step, ThePauseTheLoopSetHoldsTheGameUntilAReleaseAndAPress)
{
    InputRecord input = no_input();
    input.outside_pause = true;
    step_game(input);
    EXPECT_EQ(pause_state, 1);
    const int frames = game.play_frames;
    step_game(no_input());
    input = no_input();
    input.event = event_key_down;
    step_game(input);
    EXPECT_EQ(pause_state, 1);
    input.event = event_key_up;
    step_game(input);
    EXPECT_EQ(pause_state, 2);
    input.event = event_rotate_cw;
    step_game(input);
    EXPECT_EQ(pause_state, 0);
    EXPECT_EQ(game.play_frames, frames);
    EXPECT_EQ(game.key_repeat, -10);
}

}  // namespace
