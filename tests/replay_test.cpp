// Games recorded and played back: a recorded game reaches its result whatever the generator and the effects, an edited one fails at its frame and field, watching ignores the viewer's keys and pauses, and a finished game is kept as "last.rpl" and for its row.
#include "tests/screen_fixture.h"

#include <cstdlib>
#include <functional>
#include <sstream>

#include "app/loop.h"
#include "game/replay.h"
#include "game/replay_check.h"
#include "screens/game_screen.h"

namespace {

void tap_key(SDLKey key)
{
    push_key(SDL_KEYDOWN, key);
    push_key(SDL_KEYUP, key);
}

class Replays : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        stop_game_record();
    }
    void TearDown() override
    {
        stop_game_record();
        ScreenTest::TearDown();
    }

    static ReplayFile recorded(const char *name)
    {
        std::string error;
        const std::optional<ReplayFile> replay = load_replay(std::string(SOURCE_DIR "/tests/replays/") + name, error);
        EXPECT_TRUE(replay) << error;
        return replay.value_or(ReplayFile{});
    }

    // The check's line for the replay after the edit: the file's version is kept, which a
    // save (always in the second format) would not keep.
    static std::string check_line(const ReplayFile &replay, bool &matches)
    {
        std::ostringstream out;
        matches = report_replay_check("edited", replay, out);
        return out.str();
    }
};

struct Edit {
    const char *what;
    std::function<void(ReplayFile &)> change;
    const char *line_part;  // what the check's line says
    bool matches;
};

// In both formats: the first keeps the blocks' colours, the second the seed.
TEST_F(Replays, ARecordedGameReachesItsResultAndAnEditedOneFailsWhereItDiffers)
{
    const Edit edits[] = {
        {"as recorded", [](ReplayFile &) {}, ": matches the recorded result", true},
        {"another std::rand seed and the effects switched",
         [](ReplayFile &r) { std::srand(4242); r.effects_off = 1 - r.effects_off; }, ": matches the recorded result", true},
        {"the third block's first square in the other colour, or another seed",
         [](ReplayFile &r) {
             if (r.version == 1)
                 r.colours[8] ^= 1;
             else
                 r.seed += 1;
         },
         "differs first at frame", false},
        {"the last frames gone", [](ReplayFile &r) {
             r.frames.resize(r.frames.size() - 40);
             r.checks.resize(r.frames.size() / check_interval);
         }, "differs from the recorded level", false},
        {"a score that was not reached", [](ReplayFile &r) { r.score += 1; }, "differs from the recorded level", false},
    };
    for (const char *name : {"long.rpl", "long-v2.rpl"}) {
        for (const Edit &edit : edits) {
            SCOPED_TRACE(name);
            ReplayFile replay = recorded(name);
            edit.change(replay);
            bool matches = false;
            const std::string line = check_line(replay, matches);
            EXPECT_EQ(matches, edit.matches) << edit.what << ": " << line;
            EXPECT_NE(line.find(edit.line_part), std::string::npos) << edit.what << ": " << line;
        }
    }
}

TEST_F(Replays, AChangedColourIsFoundInTheBlockAtTheFirstCheckAfterIt)
{
    ReplayFile replay = recorded("game-over.rpl");
    // The first block's colours: the block shows them from the first frame.
    replay.colours[0] ^= 1;
    bool matches = true;
    const std::string line = check_line(replay, matches);
    EXPECT_FALSE(matches);
    EXPECT_NE(line.find("differs first at frame 16 in the block"), std::string::npos) << line;
}

// The viewer's window losing its focus, and the viewer's keys other than the watching keys,
// change nothing in the game played back; Right makes it faster.
TEST_F(Replays, WatchingIgnoresTheViewersPausesAndKeys)
{
    const ReplayFile replay = recorded("pause.rpl");
    watch_replay(replay, false);
    EXPECT_EQ(screen, "game");
    Hands hands;
    int passes = 0;
    for (; screen == "game" && passes < 100000; ++passes) {
        if (passes == 10)
            for (int i = 0; i < 3; ++i)
                tap_key(SDLK_RIGHT);
        set_key(hands, SDLK_SPACE, passes % 50 < 25);
        set_key(hands, SDLK_UP, passes % 30 < 3);
        if (passes % 70 == 0)
            pause_state = 1;
        run_frame();
    }
    EXPECT_EQ(game.score, replay.score);
    EXPECT_EQ(game.level, replay.level);
    EXPECT_EQ(game.play_frames, replay.play_frames);
    EXPECT_LT(passes, static_cast<int>(replay.frames.size() / 7));
    EXPECT_EQ(screen, "intro");
    EXPECT_EQ(subscreen, "highscore");
    EXPECT_FALSE(replaying_game());
}

TEST_F(Replays, EscapeWhileWatchingGoesBackToTheHighScores)
{
    watch_replay(recorded("long.rpl"), false);
    for (int i = 0; i < 30; ++i)
        run_frame();
    tap_key(SDLK_ESCAPE);
    run_frame();
    EXPECT_EQ(screen, "intro");
    EXPECT_EQ(subscreen, "highscore");
    EXPECT_GT(game.play_frames, 20);
    EXPECT_LT(game.play_frames, 40);
}

// A game played at the keyboard until the well is full, with a score that earns a place.
TEST_F(Replays, AFinishedGameIsKeptAsTheLastAndForItsRow)
{
    for (int i = 0; i < 10; ++i)
        high_scores.entries[i] = HighScoreEntry{"old", 1, 1, -10 - i};
    const HighScoreEntry pushed_off = high_scores.entries[9];
    write_file(row_replay_path(pushed_off), "x");
    ::start_game("");
    Hands hands;
    for (int frame = 0; screen == "game" && frame < 20000; ++frame) {
        set_key(hands, SDLK_SPACE, block.row > 0);
        run_frame();
    }
    ASSERT_EQ(screen, "gameover");
    EXPECT_TRUE(file_exists(last_replay_path()));
    drain_events();  // the space bar's presses and releases that drop mode left queued
    push_key(SDL_KEYUP, SDLK_q);
    push_key(SDL_KEYUP, SDLK_RETURN);
    for (int i = 0; i < 3 && screen == "gameover"; ++i)
        run_frame();
    ASSERT_EQ(subscreen, "highscore");

    const HighScoreEntry &row = high_scores.entries[0];
    EXPECT_EQ(row.name, "q");
    std::string error;
    const std::optional<ReplayFile> kept = load_replay(row_replay_path(row), error);
    ASSERT_TRUE(kept) << error;
    EXPECT_TRUE(replay_is_of(*kept, row));
    const std::optional<ReplayFile> last = load_replay(last_replay_path(), error);
    ASSERT_TRUE(last) << error;
    EXPECT_EQ(last->name, "q");
    EXPECT_FALSE(file_exists(row_replay_path(pushed_off)));
    std::ostringstream out;
    EXPECT_TRUE(check_replay(row_replay_path(row), out)) << out.str();
}

}  // namespace

namespace {

// The runs of the block font's glyphs that the text makes alone, centred at y in white at scale.
std::vector<std::pair<int, int>> runs_of_text(const std::string &text, float y, float scale)
{
    clear_test_window();
    bobcat36.scale_x = bobcat36.scale_y = scale;
    draw_centred(bobcat36, text, 400, y);
    return white_runs(static_cast<int>(y) + 6, 0, 799, 150);
}

// Plays the replay in a test's frames until the recorded game is paused; the last frame is drawn
// on a cleared window.
void watch_until_the_recorded_pause()
{
    for (int pass = 0; pass < 5000 && screen == "game" && pause_state == 0; ++pass)
        run_frame();
    ASSERT_NE(pause_state, 0) << "the recorded game's pause";
    clear_test_window();
    run_frame();
    ASSERT_NE(pause_state, 0);
}

// A replay's caption says whose game it is: the name; without one, a row's game is a nameless
// player's and only "last.rpl" the last game played. The line under it names the player's keys.
TEST_F(Replays, TheCaptionNamesWhoseGameAndThePlayersKeys)
{
    struct Case {
        const char *name;
        bool last_game;
        Action bound;
        SDLKey key;  // SDLK_UNKNOWN: the game's own keys
        const char *caption;
        const char *keys;
    };
    const Case cases[] = {
        {"ann", false, action_left, SDLK_UNKNOWN, "replay of ann's game", "1 x   left/right speed   p pause   escape back"},
        {"", false, action_left, SDLK_UNKNOWN, "replay of a nameless player's game",
         "1 x   left/right speed   p pause   escape back"},
        {"", true, action_right, SDLK_d, "replay of the last game played", "1 x   left/d speed   p pause   escape back"},
        {"ann", true, action_menu, SDLK_q, "replay of ann's game", "1 x   left/right speed   p pause   q back"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        controls = default_controls();
        if (c.key != SDLK_UNKNOWN)
            bind_key(controls, c.bound, c.key);
        ReplayFile replay = recorded("long.rpl");
        replay.name = c.name;
        watch_replay(replay, c.last_game);
        clear_test_window();
        run_frame();
        const auto caption = white_runs(45 + 6, 0, 799, 150);
        const auto keys = white_runs(72 + 6, 0, 799, 150);
        EXPECT_EQ(caption, runs_of_text(c.caption, 45, 0.6f));
        EXPECT_EQ(keys, runs_of_text(c.keys, 72, 0.6f));
        stop_game_record();
    }
    controls = default_controls();
}

// The recorded game's pause shows as it was, the well hidden, with a line of its own small above
// the caption: the replay goes on by itself, no key is asked for.
TEST_F(Replays, ARecordedPauseSaysTheReplayGoesOnByItselfAboveTheCaption)
{
    watch_replay(recorded("pause.rpl"), false);
    watch_until_the_recorded_pause();
    EXPECT_EQ(white_runs(10 + 6, 0, 799, 150),
              runs_of_text("paused in the recorded game: the replay goes on by itself", 10, 0.6f));
    clear_test_window();
    run_frame();
    for (int y = 30; y < 45; ++y)
        EXPECT_EQ(white_pixels_in_row(y, 0, 799), 0) << "between the pause's line and the caption, row " << y;
    int well_pixels = 0;
    for (int y = 110; y < 580; y += 8)
        well_pixels += white_pixels_in_row(y, 18, 650, 0);
    EXPECT_EQ(well_pixels, 0) << "the well is hidden";
}

}  // namespace
