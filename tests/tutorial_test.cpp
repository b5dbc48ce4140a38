// The tutorial: scripted moves at their frames, once only across a pause, the instruction
// texts by second, and the hand-over to a normal game at 40 seconds.
#include "tests/screen_fixture.h"

#include "game/play_screen.h"

using Tutorial = ScreenTest;

// Plays running frames until play_frames reaches frame.
static void play_until(int frame)
{
    while (game.play_frames < frame)
        play_screen_frame();
}

// The player's keys are ignored: only the script moves the block.
TEST_F(Tutorial, ScriptMovesTheBlockAtItsFramesWhateverThePlayerHolds)
{
    start_game("tutorial");
    key_state()[SDLK_RIGHT] = 1;
    key_state()[SDLK_p] = 1;
    struct Case {
        int frame;
        int column;
    };
    const Case cases[] = {{149, 9}, {150, 8}, {155, 8}, {156, 7}, {162, 6}, {269, 6}, {270, 7}, {276, 8}, {282, 9}, {400, 9}};
    for (const Case &c : cases) {
        play_until(c.frame);
        EXPECT_EQ(block.column, c.column) << "at frame " << c.frame;
    }
    EXPECT_EQ(pause_state, 0);
}

TEST_F(Tutorial, ScriptedMoveActsOnceAcrossAPause)
{
    start_game("tutorial");
    play_until(150);
    ASSERT_EQ(block.column, 8);
    pause_state = 1;  // the window lost its focus
    for (int i = 0; i < 5; ++i)
        play_screen_frame();
    push_key(SDL_KEYUP, SDLK_a);
    push_key(SDL_KEYDOWN, SDLK_a);
    play_screen_frame();
    play_screen_frame();
    EXPECT_EQ(pause_state, 0);
    EXPECT_EQ(game.play_frames, 150);
    EXPECT_EQ(block.column, 8);
    play_screen_frame();
    EXPECT_EQ(block.column, 8);
}

// The text band at y = 10 to 32 holds an instruction in seconds 0-7, 9-12, 14-19, ... and
// none in seconds 8 and 13.
TEST_F(Tutorial, NoInstructionInSecondsEightAndThirteen)
{
    struct Case {
        int frame;
        bool text;
    };
    const Case cases[] = {{479, true}, {480, false}, {539, false}, {540, true},
                          {779, true}, {780, false}, {839, false}, {840, true}};
    for (const Case &c : cases) {
        start_game("tutorial");
        game.play_frames = c.frame - 1;
        clear_test_window();
        play_screen_frame();
        EXPECT_EQ(white_pixels_in_row(20, 0, 799) > 100, c.text) << "frame " << c.frame;
        EXPECT_GT(white_pixels_in_row(555, 0, 650, 150), 100) << "the header, frame " << c.frame;
    }
}

TEST_F(Tutorial, BecomesANormalGameAtFortySeconds)
{
    start_game("tutorial");
    game.play_frames = 2398;
    play_screen_frame();
    EXPECT_EQ(play_mode, "tutorial");
    play_screen_frame();
    EXPECT_EQ(game.play_frames, 2400);
    EXPECT_EQ(play_mode, "");

    clear_test_window();
    game.key_repeat = 4;
    key_state()[SDLK_LEFT] = 1;
    const int column = block.column;
    play_screen_frame();
    EXPECT_EQ(block.column, column - 1) << "the arrow keys work";
    EXPECT_EQ(white_pixels_in_row(555, 0, 650, 150), 0) << "no tutorial header";
}
