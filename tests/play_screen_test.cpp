// The play screen frame by frame: the hand-over from the menu, held keys, rotations, drops,
// the pause, and Escape back to the menu.
#include "tests/screen_fixture.h"

#include "app/loop.h"
#include "game/play_screen.h"

using PlayScreen = ScreenTest;

static Rgba cell_pixel(int column, int row)
{
    return read_screen_pixel(18 + 32 * column + 16, 102 + 32 * row + 16);
}

static void run_play_frames(int n)
{
    for (int i = 0; i < n; ++i)
        play_screen_frame();
}

TEST_F(PlayScreen, FirstPlayFrameRunsInTheSamePassAsTheMenuClick)
{
    push_motion(400, 56);  // inside "new game": x 322..478, y 40..72
    run_frame();
    drain_events();  // what the window system queued meanwhile
    push_click();
    run_frame();
    EXPECT_EQ(screen, "game");
    EXPECT_EQ(game.play_frames, 1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), 0);
}

TEST_F(PlayScreen, HeldLeftMovesOneColumnEveryFourthFrameUntilTheWall)
{
    start_game("");
    key_state()[SDLK_LEFT] = 1;
    struct Case {
        int frames;
        int column;
    };
    const Case cases[] = {{4, 9}, {5, 8}, {8, 8}, {9, 7}, {13, 6}, {37, 0}, {60, 0}};
    int played = 0;
    for (const Case &c : cases) {
        run_play_frames(c.frames - played);
        played = c.frames;
        EXPECT_EQ(block.column, c.column) << "after frame " << c.frames;
    }
}

TEST_F(PlayScreen, OneUpPressIsOneRotationHoweverLongItIsHeld)
{
    start_game("");
    block.colours[0] = 0;
    block.colours[1] = 1;
    block.colours[2] = 2;
    block.colours[3] = 3;
    push_key(SDL_KEYDOWN, SDLK_UP);
    key_state()[SDLK_UP] = 1;
    run_play_frames(20);
    EXPECT_EQ(block.colours[0], 1);
    EXPECT_EQ(block.colours[1], 2);
    EXPECT_EQ(block.colours[2], 3);
    EXPECT_EQ(block.colours[3], 0);
    EXPECT_TRUE(same_colour(cell_pixel(block.column, block.row), tile_colour(1)));
    EXPECT_TRUE(same_colour(cell_pixel(block.column + 1, block.row + 1), tile_colour(3)));
}

TEST_F(PlayScreen, SpaceDropsOnlyBelowTheTopRowWithTheDropSoundOnChannelTwo)
{
    for (int start_row : {0, 1}) {
        SCOPED_TRACE(start_row);
        Mix_HaltChannel(-1);
        start_game("");
        block.row = start_row;
        game.key_repeat = 4;
        key_state()[SDLK_SPACE] = 1;
        play_screen_frame();
        key_state()[SDLK_SPACE] = 0;
        run_play_frames(3);
        if (start_row == 0) {
            EXPECT_EQ(subscreen, "");
            EXPECT_EQ(block.row, 0);
            EXPECT_EQ(Mix_Playing(2), 0);
        } else {
            EXPECT_EQ(subscreen, "spada_klocek");
            EXPECT_EQ(block.row, start_row + 3);
            EXPECT_NE(Mix_Playing(2), 0);
            EXPECT_EQ(Mix_GetChunk(2), falling_sound.chunk);
        }
    }
}

TEST_F(PlayScreen, HalfLandedBlockDropsAtOnceInNormalPlayButNotInTheTutorial)
{
    for (const char *mode : {"", "tutorial"}) {
        SCOPED_TRACE(mode);
        start_game(mode);
        // The left half rests on a square at row 7; the right half goes on alone.
        board.cells[9][7] = 0;
        board.cells[9][5] = block.colours[0];
        board.cells[9][6] = block.colours[3];
        block.row = 5;
        block.split = 1;
        game.play_frames = 1000;  // past the tutorial's scripted moves
        game.key_repeat = 4;
        run_play_frames(5);
        if (play_mode.empty()) {
            EXPECT_EQ(subscreen, "spada_klocek");
            EXPECT_EQ(block.row, 9);
        } else {
            EXPECT_EQ(subscreen, "");
            EXPECT_EQ(block.row, 5);
        }
    }
}

TEST_F(PlayScreen, PauseStartsNextFrameAndEndsOnReleaseThenPress)
{
    start_game("");
    board.cells[0][14] = 5;
    game.key_repeat = 4;
    key_state()[SDLK_p] = 1;
    play_screen_frame();
    EXPECT_EQ(pause_state, 1);
    EXPECT_TRUE(same_colour(cell_pixel(0, 14), tile_colour(5)));
    EXPECT_EQ(white_pixels_in_row(20, 0, 650), 0);

    clear_test_window();
    const int frames = game.play_frames;
    play_screen_frame();
    EXPECT_TRUE(same_colour(cell_pixel(0, 14), play_background)) << "a paused game hides the well";
    EXPECT_GT(white_pixels_in_row(20, 0, 650), 300) << "the pause message";
    EXPECT_EQ(game.play_frames, frames);

    // A press before any release, and frames without events, change nothing.
    push_key(SDL_KEYDOWN, SDLK_a);
    run_play_frames(3);
    EXPECT_EQ(pause_state, 1);
    key_state()[SDLK_p] = 0;
    push_key(SDL_KEYUP, SDLK_p);
    run_play_frames(3);
    EXPECT_EQ(pause_state, 2);
    push_key(SDL_KEYDOWN, SDLK_LEFT);
    key_state()[SDLK_LEFT] = 1;
    play_screen_frame();
    EXPECT_EQ(pause_state, 0);

    // Held keys wait 14 running frames, then act on the 15th.
    const int column = block.column;
    run_play_frames(14);
    EXPECT_EQ(block.column, column);
    play_screen_frame();
    EXPECT_EQ(block.column, column - 1);
}

TEST_F(PlayScreen, QuitDuringThePauseEndsTheProgram)
{
    start_game("");
    pause_state = 1;
    push_quit();
    play_screen_frame();
    EXPECT_EQ(running, 0);
}

// Escape in any state of a game lands on the main menu page, and the menu does not quit on
// the same press: also with a half-landed block, whose drop would otherwise take subscreen.
TEST_F(PlayScreen, EscapeReturnsToTheMainMenuWithoutQuitting)
{
    for (int split : {0, 1}) {
        SCOPED_TRACE(split);
        start_game("");
        block.split = split;
        game.key_repeat = 4;
        key_state()[SDLK_ESCAPE] = 1;
        run_frame();
        EXPECT_EQ(screen, "intro");
        EXPECT_EQ(subscreen, "main");
        EXPECT_EQ(key_state()[SDLK_ESCAPE], 0);
        run_frame();
        EXPECT_EQ(running, 1);
        EXPECT_EQ(subscreen, "main");
    }
}

// The counter column is centred on x = 732; "time" shows whole seconds of play, so its value
// is two glyphs wide (712..752) for 659 frames and four (692..772) for 60000.
TEST_F(PlayScreen, TimeCounterShowsPlayFramesDividedBySixty)
{
    struct Case {
        int play_frames;
        bool glyph_at_700;
    };
    for (const Case c : {Case{658, false}, Case{59999, true}}) {
        start_game("");
        game.play_frames = c.play_frames;
        play_screen_frame();
        EXPECT_GT(read_screen_pixel(720, 335).r, 150) << c.play_frames;
        EXPECT_EQ(read_screen_pixel(700, 335).r > 150, c.glyph_at_700) << c.play_frames;
    }
}
