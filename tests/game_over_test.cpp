// The end of a game: name entry, the game-over pause and the victory screen after level 8.
#include "tests/screen_fixture.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/loop.h"

class GameOver : public ScreenTest {
protected:
    // The state in which the play screen hands over when a game ends.
    void end_game(int score)
    {
        start_game("");
        game.score = score;
        screen = "gameover";
    }
};

struct NameCase {
    const char *start;
    std::vector<std::pair<Uint8, SDLKey>> events;
    const char *name;
};

TEST_F(GameOver, NameEntryAddsCharactersOnReleaseUpToSixteen)
{
    const NameCase cases[] = {
        {"", {{SDL_KEYUP, SDLK_a}, {SDL_KEYUP, SDLK_z}}, "az"},
        {"", {{SDL_KEYDOWN, SDLK_a}}, ""},
        {"", {{SDL_KEYUP, SDLK_5}, {SDL_KEYUP, SDLK_KP5}, {SDL_KEYUP, SDLK_RIGHT}}, ""},
        {"", {{SDL_KEYUP, SDLK_SPACE}, {SDL_KEYUP, SDLK_BACKQUOTE}, {SDL_KEYUP, SDLK_LEFTBRACKET}}, " `["},
        {"", {{SDL_KEYUP, SDLK_BACKSPACE}}, ""},
        {"ab", {{SDL_KEYUP, SDLK_BACKSPACE}}, "a"},
        {"abcdefghijklmnop", {{SDL_KEYUP, SDLK_z}}, "abcdefghijklmnop"},
        {"abcdefghijklmnop", {{SDL_KEYUP, SDLK_BACKSPACE}, {SDL_KEYUP, SDLK_z}}, "abcdefghijklmnoz"},
    };
    for (const NameCase &c : cases) {
        end_game(1000);
        entered_name = c.start;
        for (const auto &event : c.events) {
            push_key(event.first, event.second);
            game_over_screen();
        }
        EXPECT_EQ(entered_name, c.name) << "from \"" << c.start << "\"";
        EXPECT_EQ(screen, "gameover");
    }
}

// The name is drawn in yellow, centred at y = 190: "abc" is 60 pixels of the block font.
TEST_F(GameOver, NameIsDrawnInYellowUnderThePrompt)
{
    end_game(1000);
    entered_name = "abc";
    game_over_screen();
    int yellow = 0;
    for (int x = 300; x < 500; ++x) {
        const Rgba p = read_screen_pixel(x, 206);
        yellow += p.r > 200 && p.g > 200 && p.b < 60;
    }
    EXPECT_EQ(yellow, 60);
    EXPECT_GT(white_pixels_in_row(116, 0, 799), 200) << "\"great score!!!\"";
}

// Time is whole seconds of unpaused play; Return commits whatever is typed, even nothing.
TEST_F(GameOver, ReturnCommitsTheEntryAndSavesTheTable)
{
    for (int frames : {600, 659}) {
        end_game(1000);
        game.level = 3;
        game.play_frames = frames;
        push_key(SDL_KEYUP, SDLK_RETURN);
        game_over_screen();
        EXPECT_EQ(screen, "intro");
        EXPECT_EQ(subscreen, "highscore");
        HighScoreTable saved;
        load_high_scores(saved);
        for (const HighScoreTable *table : {&high_scores, &saved}) {
            EXPECT_EQ(table->entries[0].name, "");
            EXPECT_EQ(table->entries[0].level, 3);
            EXPECT_EQ(table->entries[0].time, 10) << frames;
            EXPECT_EQ(table->entries[0].score, 1000);
        }
        load_high_scores(high_scores);
    }
}

// The play screen takes one event in its last frame; a second queued release of the space bar
// reaches the name entry, which runs in the same pass, and starts the name with a space.
TEST_F(GameOver, QueuedSpaceReleaseFromThePlayScreenStartsTheName)
{
    start_game("");
    game.score = 1000;
    board.cells[9][2] = 0;
    board.cells[10][2] = 0;
    push_key(SDL_KEYUP, SDLK_SPACE);
    push_key(SDL_KEYUP, SDLK_SPACE);
    run_frame();
    EXPECT_EQ(screen, "gameover");
    EXPECT_EQ(entered_name, " ");
}

// A score equal to the tenth entry's does not qualify. The pause keeps the last picture and
// "game over" on screen, takes no events, and hands over on its 181st frame.
TEST_F(GameOver, ScoreEqualToTheTenthEntryGoesToTheSteadyPause)
{
    end_game(high_scores.entries[9].score);
    board.cells[3][14] = 6;
    push_key(SDL_KEYUP, SDLK_a);
    for (int frame = 1; frame <= 180; ++frame) {
        clear_test_window();
        game_over_screen();
        if (frame == 1) {
            EXPECT_NE(Mix_Playing(5), 0);
            EXPECT_EQ(Mix_GetChunk(5), bad_score_sound.chunk);
        }
        if (frame == 1 || frame == 2 || frame == 180) {
            EXPECT_TRUE(same_colour(read_screen_pixel(18 + 3 * 32 + 16, 102 + 14 * 32 + 16), tile_colour(6))) << frame;
            EXPECT_GT(white_pixels_in_row(36, 300, 500), 100) << "\"game over\", frame " << frame;
        }
    }
    EXPECT_EQ(screen, "gameover");
    EXPECT_EQ(pending_events(), 1);
    EXPECT_EQ(entered_name, "");
    game_over_screen();
    EXPECT_EQ(screen, "intro");
    EXPECT_EQ(subscreen, "highscore");
}

class Victory : public ScreenTest {
protected:
    // The last explosion of level 8 is due in this pass: a marked 2 x 2 figure and a countdown
    // about to expire.
    void finish_level_eight(int score)
    {
        start_game("");
        game.level = 8;
        game.explosions_left = 1;
        game.score = score;
        for (int x = 0; x < 2; ++x)
            for (int y = 13; y < 15; ++y)
                board.cells[x][y] = 14 + 128;
        game.countdown = 2;
        run_frame();
    }
};

TEST_F(Victory, FollowsTheLastExplosionOfLevelEightInTheSamePass)
{
    finish_level_eight(0);
    EXPECT_EQ(screen, "koniecgry");
    EXPECT_EQ(game.level, 9);
    EXPECT_EQ(victory_frames, 1);
    EXPECT_NE(Mix_Playing(4), 0);
    EXPECT_EQ(Mix_GetChunk(4), great_score_sound.chunk);
    clear_test_window();
    victory_screen();
    EXPECT_GT(white_pixels_in_row(116, 0, 799), 200) << "\"congratulations!\"";
    EXPECT_GT(white_pixels_in_row(166, 0, 799), 200) << "\"all eight levels completed\"";
}

// After 300 frames: the name entry when the score qualifies, else the high-score page.
TEST_F(Victory, HandsOverAfterThreeHundredFrames)
{
    for (int score : {0, 1000}) {
        finish_level_eight(score);
        const bool qualifies = game.score > high_scores.entries[9].score;
        while (victory_frames != 0 && victory_frames < 299)
            victory_screen();
        EXPECT_EQ(screen, "koniecgry");
        victory_screen();
        EXPECT_EQ(screen, qualifies ? "gameover" : "intro") << score;
        EXPECT_EQ(subscreen, qualifies ? "" : "highscore") << score;
        EXPECT_EQ(victory_frames, 0);
    }
}

TEST_F(Victory, KeyPressEndsItOnlyAfterSixtyFrames)
{
    finish_level_eight(1000);
    push_key(SDL_KEYDOWN, SDLK_a);
    victory_screen();
    EXPECT_EQ(screen, "koniecgry");
    while (victory_frames < 60)
        victory_screen();
    push_key(SDL_KEYDOWN, SDLK_a);
    victory_screen();
    EXPECT_EQ(screen, "gameover");

    push_key(SDL_KEYUP, SDLK_RETURN);
    run_frame();
    EXPECT_EQ(high_scores.entries[0].level, 9) << "every level completed";
    EXPECT_EQ(high_scores.entries[0].score, game.score);
}

// A press taken on frame 60 is too early; on frame 61 it ends the screen.
TEST_F(Victory, FrameSixtyIsTooEarlyAndSixtyOneIsNot)
{
    for (int frame : {60, 61}) {
        finish_level_eight(1000);
        while (victory_frames < frame - 1)
            victory_screen();
        push_key(SDL_KEYDOWN, SDLK_a);
        victory_screen();
        EXPECT_EQ(screen, frame == 61 ? "gameover" : "koniecgry") << "press on frame " << frame;
        let_go(SDLK_a);
    }
}

// The key that skips the victory screen ends there, tapped (its release already queued) or
// held (released a few frames later): the name entry gets no character and no commit, and the
// high-score page stays; then the player types a whole name.
TEST_F(Victory, TheKeyThatSkipsItReachesNoLaterScreen)
{
    for (const SDLKey key : {SDLK_RETURN, SDLK_a, SDLK_SPACE}) {
        for (const int score : {1000, 0}) {
            for (const bool tapped : {true, false}) {
                SCOPED_TRACE(std::string(SDL_GetKeyName(key)) + ", score " + std::to_string(score)
                             + (tapped ? ", tapped" : ", held"));
                std::remove(scores_path.c_str());
                finish_level_eight(score);
                const bool qualifies = game.score > high_scores.entries[9].score;
                while (victory_frames < 60)
                    victory_screen();
                hold_key(key);
                if (tapped)
                    let_go(key);
                run_frame();
                ASSERT_EQ(victory_frames, 0) << "the press on frame 61 ends the screen";
                for (int frame = 0; frame < 10; ++frame) {
                    if (frame == 3 && !tapped)
                        let_go(key);
                    run_frame();
                }
                EXPECT_EQ(screen, qualifies ? "gameover" : "intro");
                EXPECT_EQ(subscreen, qualifies ? "" : "highscore");
                EXPECT_EQ(entered_name, "");
                EXPECT_FALSE(file_exists(scores_path));
                if (!qualifies)
                    continue;
                for (const SDLKey typed : {SDLK_a, SDLK_b, SDLK_RETURN}) {
                    push_key(SDL_KEYUP, typed);
                    run_frame();
                }
                EXPECT_EQ(screen, "intro");
                HighScoreTable saved;
                load_high_scores(saved);
                EXPECT_EQ(saved.entries[0].name, "ab");
                EXPECT_EQ(saved.entries[0].score, game.score);
                load_high_scores(high_scores);
            }
        }
    }
}

// Only the skipping key's own release is taken out of the queue; releases of other keys
// queued around it reach the name entry in their order.
TEST_F(Victory, OtherQueuedKeysStillReachTheNameEntry)
{
    finish_level_eight(1000);
    while (victory_frames < 60)
        victory_screen();
    push_key(SDL_KEYDOWN, SDLK_RETURN);
    push_key(SDL_KEYUP, SDLK_b);
    push_key(SDL_KEYUP, SDLK_RETURN);
    push_key(SDL_KEYUP, SDLK_c);
    victory_screen();
    ASSERT_EQ(screen, "gameover");
    for (int frame = 0; frame < 3; ++frame)
        game_over_screen();
    EXPECT_EQ(entered_name, "bc");
    EXPECT_EQ(screen, "gameover");
}

TEST_F(Victory, QuitEventEndsTheProgram)
{
    finish_level_eight(0);
    push_quit();
    victory_screen();
    EXPECT_EQ(running, 0);
}

// Quitting while the name is typed ends the program after this frame and loses the score:
// "dex.dll" is not written and the table keeps its entries.
TEST_F(GameOver, QuitDuringNameEntrySavesNothing)
{
    end_game(1000);
    push_key(SDL_KEYUP, SDLK_a);
    game_over_screen();
    push_quit();
    game_over_screen();
    EXPECT_EQ(running, 0);
    EXPECT_EQ(screen, "gameover");
    EXPECT_EQ(entered_name, "a");
    EXPECT_FALSE(file_exists(scores_path));
    EXPECT_EQ(high_scores.entries[0].score, 300);
    EXPECT_EQ(high_scores.entries[9].score, 210);
}
