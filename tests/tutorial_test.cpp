// The tutorial: scripted moves at their frames, once only across a pause, the instruction
// texts by second, and the hand-over to a normal game at 40 seconds.
#include "tests/screen_fixture.h"

#include "core/language.h"
#include "core/program_dir.h"
#include "game/play_screen.h"
#include "render/draw.h"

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
    hold_key(SDLK_RIGHT);
    hold_key(SDLK_p);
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
    hold_key(SDLK_LEFT);
    const int column = block.column;
    play_screen_frame();
    EXPECT_EQ(block.column, column - 1) << "the arrow keys work";
    EXPECT_EQ(white_pixels_in_row(555, 0, 650, 150), 0) << "no tutorial header";
}

// The script drops the first block at frame 580 and the second at 720, each with "spadanie.ogg"
// on channel 2, whatever the player holds: space and the arrows change nothing.
TEST_F(Tutorial, ScriptDropsTheBlockAtFrames580And720WithTheDropSound)
{
    start_game("tutorial");
    for (SDLKey key : {SDLK_SPACE, SDLK_LEFT, SDLK_DOWN})
        hold_key(key);
    Mix_HaltChannel(2);
    struct Case {
        int frame;
        bool dropping;
        int row;
        bool sound;  // since the last case
    };
    const Case cases[] = {{579, false, 9, false}, {580, true, 9, true},   {583, true, 12, false},
                          {584, false, 0, false}, {719, false, 2, false}, {720, true, 2, true},
                          {728, true, 10, false}, {729, false, 0, false}};
    for (const Case &c : cases) {
        play_until(c.frame);
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(subscreen, c.dropping ? "spada_klocek" : "");
        EXPECT_EQ(block.row, c.row);
        EXPECT_EQ(block.column, 9);
        EXPECT_EQ(Mix_Playing(2) != 0, c.sound);
        if (c.sound) {
            EXPECT_EQ(Mix_GetChunk(2), falling_sound.chunk);
        }
        Mix_HaltChannel(2);
    }
    // Both blocks rest in columns 9 and 10, the second on the first: 0 above 1 in each column.
    for (int x : {9, 10})
        for (int y = 11; y < 15; ++y)
            EXPECT_EQ(board.cells[x][y], (y - 11) % 2) << x << ", " << y;
}

// The third block's colours turn three times counter-clockwise (frames 850, 890, 930) and once
// clockwise (970); the player's up and down presses, one in every frame, change nothing.
TEST_F(Tutorial, ScriptTurnsTheThirdBlockAndIgnoresUpAndDown)
{
    start_game("tutorial");
    struct Case {
        int frame;
        int colours[4];
    };
    const Case cases[] = {{849, {0, 0, 1, 1}}, {850, {0, 1, 1, 0}}, {889, {0, 1, 1, 0}}, {890, {1, 1, 0, 0}},
                          {930, {1, 0, 0, 1}}, {969, {1, 0, 0, 1}}, {970, {1, 1, 0, 0}}, {1100, {1, 1, 0, 0}}};
    int presses = 0;
    for (const Case &c : cases) {
        while (game.play_frames < c.frame) {
            if (pending_events() == 0) {
                push_key(SDL_KEYDOWN, presses % 2 ? SDLK_UP : SDLK_DOWN);
                ++presses;
            }
            play_screen_frame();
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(block.colours[i], c.colours[i]) << "frame " << c.frame << ", square " << i;
    }
    EXPECT_GT(presses, 1000) << "the presses were taken";
}

// Space and p are ignored while the script runs and work from the frame after the hand-over.
TEST_F(Tutorial, SpaceAndPWorkAfterTheHandOver)
{
    struct Case {
        SDLKey key;
        const char *subscreen;
        int pause_state;
    };
    for (const Case c : {Case{SDLK_SPACE, "spada_klocek", 0}, Case{SDLK_p, "", 1}}) {
        SCOPED_TRACE(c.key);
        start_game("tutorial");
        block.row = 3;
        game.play_frames = 2398;
        game.key_repeat = 4;
        hold_key(c.key);
        play_screen_frame();
        play_screen_frame();
        EXPECT_EQ(play_mode, "");
        EXPECT_EQ(subscreen, "");
        EXPECT_EQ(pause_state, 0);
        Mix_HaltChannel(2);
        play_screen_frame();
        EXPECT_EQ(subscreen, c.subscreen);
        EXPECT_EQ(pause_state, c.pause_state);
        EXPECT_EQ(Mix_Playing(2) != 0, c.key == SDLK_SPACE) << "the drop sound";
        let_go(c.key);
    }
}

// The instructions name the player's keys: with the game's own keys the texts as written, with a
// key bound elsewhere its name in place of the default's, a word key's name in the language shown
// as the controls page names it. Each line drawn is compared, run by run of the block font's
// glyphs, with the expected text drawn alone.
TEST_F(Tutorial, InstructionsNameThePlayersKeys)
{
    struct Case {
        Action action;
        SDLKey key;  // SDLK_UNKNOWN: the game's own keys
        int frame;
        float y;
        float scale;
        const char *text;
        const char *language = "en";
    };
    const Case cases[] = {
        {action_left, SDLK_UNKNOWN, 60, 40, 0.7f, "to move the block you must press left or right cursor key"},
        {action_left, SDLK_a, 60, 40, 0.7f, "to move the block you must press a or right"},
        {action_right, SDLK_KP6, 60, 40, 0.7f, "to move the block you must press left or [6]"},
        {action_drop, SDLK_UNKNOWN, 600, 10, 0.7f, "to drop the block you must press spacebar"},
        {action_drop, SDLK_x, 600, 10, 0.7f, "to drop the block you must press x"},
        {action_rotate_ccw, SDLK_UNKNOWN, 900, 10, 0.6f, "to change the block's structure you must press up or down cursor key"},
        {action_rotate_cw, SDLK_s, 900, 10, 0.6f, "to change the block's structure you must press up or s"},
        {action_menu, SDLK_UNKNOWN, 60, 545, 0.7f, "tutorial mode. press escape to quit"},
        {action_menu, SDLK_q, 60, 545, 0.7f, "tutorial mode. press q to quit"},
        {action_rotate_cw, SDLK_s, 900, 10, 0.6f, "dreh den block mit den tasten hoch oder s", "de"},
        {action_drop, SDLK_HOME, 600, 10, 0.7f, "lass den block mit der taste pos1 fallen", "de"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        controls = default_controls();
        if (c.key != SDLK_UNKNOWN)
            bind_key(controls, c.action, c.key);
        start_game("tutorial");
        // The catalogues are the game directory's.
        const std::string own_dir = program_dir;
        program_dir = std::string(GAME_DIR) + "/";
        for (int i = 0; i < language_count; ++i)
            if (std::string(languages[i].code) == c.language)
                set_language(i);
        program_dir = own_dir;
        game.play_frames = c.frame - 1;
        clear_test_window();
        play_screen_frame();
        const int row = static_cast<int>(c.y) + 8;
        const auto drawn = white_runs(row, 0, 650, 150);
        clear_test_window();
        bobcat36.scale_x = bobcat36.scale_y = c.scale;
        set_colour(c.y > 500 ? translucent_white : white);
        draw_centred(bobcat36, c.text, 400, c.y);
        set_colour(white);
        EXPECT_EQ(drawn, white_runs(row, 0, 650, 150));
        EXPECT_GT(drawn.size(), 5u);
        set_language(0);
    }
    controls = default_controls();
}
