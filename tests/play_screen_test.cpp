// The play screen frame by frame: the hand-over from the menu, the fall timer, held keys,
// rotations, drops, settling, the explosion animation, the pause, the counters, Escape back to
// the menu, and whole games played at the keyboard.
#include "tests/screen_fixture.h"

#include <cstdio>
#include <random>

#include "app/loop.h"
#include "game/play_screen.h"
#include "render/particles.h"
#include "tests/well_counts.h"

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

// Drawing clipped to one pixel for the length of a scope: frames that are not looked at then
// run quickly on a software rasteriser.
struct DrawingClipped {
    DrawingClipped()
    {
        glScissor(0, 0, 1, 1);
        glEnable(GL_SCISSOR_TEST);
    }
    ~DrawingClipped() { glDisable(GL_SCISSOR_TEST); }
};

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
    hold_key(SDLK_LEFT);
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
        hold_key(SDLK_SPACE);
        play_screen_frame();
        let_go(SDLK_SPACE);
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
    hold_key(SDLK_p);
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
    let_go(SDLK_p);
    run_play_frames(3);
    EXPECT_EQ(pause_state, 2);
    push_key(SDL_KEYDOWN, SDLK_LEFT);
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
        hold_key(SDLK_ESCAPE);
        run_frame();
        EXPECT_EQ(screen, "intro");
        EXPECT_EQ(subscreen, "main");
        EXPECT_FALSE(key_held(SDLK_ESCAPE));
        run_frame();
        EXPECT_EQ(running, 1);
        EXPECT_EQ(subscreen, "main");
        let_go(SDLK_ESCAPE);
        run_frame();
        EXPECT_EQ(running, 1);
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

// At level 1 the block falls one row every 61 frames, and is drawn where it stands; in the
// 793rd frame it reaches row 13, comes to rest, and the next block starts at row 0.
TEST_F(PlayScreen, FallTimerLowersTheBlockOneRowEveryDropIntervalPlusOneFrames)
{
    start_game("");
    struct Case {
        int frame;
        int row;
    };
    const Case cases[] = {{1, 0}, {60, 0}, {61, 1}, {121, 1}, {122, 2}, {732, 12}, {792, 12}};
    int played = 0;
    for (const Case &c : cases) {
        {
            DrawingClipped unseen;
            run_play_frames(c.frame - played - 1);
        }
        clear_test_window();
        play_screen_frame();
        played = c.frame;
        EXPECT_EQ(block.row, c.row) << "after frame " << c.frame;
        EXPECT_TRUE(same_colour(cell_pixel(9, c.row), tile_colour(block.colours[0]))) << c.frame;
        EXPECT_TRUE(same_colour(cell_pixel(9, c.row + 2), play_background)) << c.frame;
    }
    const FallingBlock landing = block;
    play_screen_frame();
    EXPECT_EQ(block.row, 0);
    EXPECT_EQ(block.split, 0);
    EXPECT_EQ(board.cells[9][13], landing.colours[0]);
    EXPECT_EQ(board.cells[10][13], landing.colours[1]);
    EXPECT_EQ(board.cells[10][14], landing.colours[2]);
    EXPECT_EQ(board.cells[9][14], landing.colours[3]);
}

// After an explosion a figure hanging in the air comes down one row per frame; in the first
// frame in which nothing moves it is marked, the countdown starts with "ulozone.ogg" on
// channel 3, and it ticks once in that same frame.
TEST_F(PlayScreen, SquaresSettleOneRowPerFrameThenTheFigureIsMarked)
{
    start_game("");
    Mix_HaltChannel(3);
    for (int x : {3, 4})
        for (int y : {9, 10})
            board.cells[x][y] = 1;
    game.gravity_pending = 1;
    struct Case {
        int top_row;
        int cell;  // value of the figure's squares
        int gravity_pending;
        int countdown;
    };
    const Case cases[] = {{10, 1, 1, 0}, {11, 1, 1, 0}, {12, 1, 1, 0}, {13, 1, 1, 0}, {13, 129, 0, 599}};
    for (const Case &c : cases) {
        play_screen_frame();
        SCOPED_TRACE(game.play_frames);
        EXPECT_EQ(squares_in_well(), 4);
        for (int x : {3, 4}) {
            EXPECT_EQ(board.cells[x][c.top_row], c.cell);
            EXPECT_EQ(board.cells[x][c.top_row + 1], c.cell);
        }
        EXPECT_EQ(game.gravity_pending, c.gravity_pending);
        EXPECT_EQ(game.countdown, c.countdown);
        EXPECT_EQ(Mix_Playing(3) != 0, c.countdown != 0);
    }
    EXPECT_EQ(Mix_GetChunk(3), landed_sound.chunk);
}

// A marked 2 x 2 figure in columns 3 and 4 on the floor, exploding in the next frame.
static void figure_about_to_explode()
{
    for (int x : {3, 4})
        for (int y : {13, 14})
            board.cells[x][y] = 128;
    game.countdown = 2;
}

// The explosion shows frames 0 to 30 of its sheet on every removed square, one per frame, also
// while the game is paused; after frame 30 the flags are cleared and nothing more is drawn.
TEST_F(PlayScreen, ExplosionAnimationShowsFramesZeroToThirtyAlsoWhilePaused)
{
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        start_game("");
        figure_about_to_explode();
        for (int frame = 0; frame <= 30; ++frame) {
            clear_test_window();
            play_screen_frame();
            pause_state = paused ? 1 : 0;
            EXPECT_EQ(exploded_flags(), 4) << frame;
            for (const auto &[x, y] : {std::pair{3, 13}, {3, 14}, {4, 13}, {4, 14}})
                EXPECT_TRUE(same_colour(cell_pixel(x, y), explosion_frame_colour(frame))) << frame;
        }
        EXPECT_EQ(game.explosion_frame, 31);
        EXPECT_EQ(game.play_frames, paused ? 1 : 31);
        clear_test_window();
        play_screen_frame();
        EXPECT_TRUE(same_colour(cell_pixel(3, 14), play_background));
        EXPECT_EQ(game.explosion_frame, 31);
        EXPECT_EQ(exploded_flags(), 0);
    }
}

// Each removed square starts an explosion effect at its place, in the order of the scan
// (column by column, top to bottom), unless the effects are off; the sound plays either way.
TEST_F(PlayScreen, ExplosionEffectsStartAtEachSquareInScanOrderUnlessEffectsAreOff)
{
    Mix_Chunk *const no_chunk = explosion_sound.chunk;
    explosion_sound.chunk = silent_chunk();
    for (int effects_off : {0, 1}) {
        SCOPED_TRACE(effects_off);
        settings.effects_off = effects_off;
        start_game("");
        for (int &timer : explosion_timers)
            timer = 0;
        explosion_pool[0].duration = 40;
        Mix_HaltChannel(0);
        figure_about_to_explode();
        DrawingClipped clipped;
        play_screen_frame();
        const float expected[4][2] = {{98, 502}, {98, 534}, {130, 502}, {130, 534}};
        for (int slot = 1; slot <= 4; ++slot) {
            SCOPED_TRACE(slot);
            if (effects_off == 1) {
                EXPECT_EQ(explosion_timers[slot], 0);
                continue;
            }
            EXPECT_EQ(explosion_timers[slot], 39);  // started at 40, ticked in the same frame
            EXPECT_EQ(explosion_pool[slot].emitter_x, expected[slot - 1][0]);
            EXPECT_EQ(explosion_pool[slot].emitter_y, expected[slot - 1][1]);
        }
        EXPECT_EQ(explosion_timers[5], 0);
        EXPECT_NE(Mix_Playing(0), 0);
        EXPECT_EQ(Mix_GetChunk(0), explosion_sound.chunk);
    }
    Mix_HaltChannel(0);
    Mix_FreeChunk(explosion_sound.chunk);
    explosion_sound.chunk = no_chunk;
}

// A paused game holds its countdown: a figure due to explode in the next running frame stays
// marked through any number of paused frames and explodes in the first frame after the pause.
TEST_F(PlayScreen, CountdownDoesNotTickWhilePaused)
{
    start_game("");
    figure_about_to_explode();
    pause_state = 1;
    run_play_frames(100);
    EXPECT_EQ(game.countdown, 2);
    EXPECT_EQ(marked_in_well(), 4);
    EXPECT_EQ(game.play_frames, 0);
    pause_state = 0;
    play_screen_frame();
    EXPECT_EQ(game.countdown, 1);
    EXPECT_EQ(squares_in_well(), 0);
    EXPECT_EQ(game.score, 10);
}

// Digit d of the counter font: a solid bar of a colour of its own.
static Rgba digit_colour(int d)
{
    return {static_cast<std::uint8_t>(20 + 23 * d), static_cast<std::uint8_t>(230 - 23 * d), 255, 255};
}

// font1 as a font whose ten digits are 20-pixel bars of their own colours, so a test can read
// the numbers of the counter column; the block font comes back at the end of the scope.
struct DigitFont {
    Font saved = font1;

    DigitFont()
    {
        static Font digits = [] {
            Font font{};
            make_block_font(font);
            make_picture(font.sheet, 200, 32, [](int x, int) { return digit_colour(x / 20); });
            font.glyph_count = 10;
            for (int d = 0; d < 10; ++d) {
                font.char_map['0' + d] = static_cast<std::uint8_t>(d);
                font.advance[d] = 20;
                font.glyph_rects[d] = GlyphRect{20 * d, 0, 20, 32};
            }
            return font;
        }();
        font1 = digits;
    }
    ~DigitFont() { font1 = saved; }
};

// The digit shown at a pixel of the counter column, where values are drawn at 70 % over the
// play background; -1 for anything else.
static int digit_at(const Rgba &p)
{
    auto blend = [](int glyph, int background) { return (7 * glyph + 3 * background) / 10; };
    for (int d = 0; d < 10; ++d) {
        const Rgba c = digit_colour(d);
        if (std::abs(p.r - blend(c.r, play_background.r)) <= 3 && std::abs(p.g - blend(c.g, play_background.g)) <= 3
            && std::abs(p.b - blend(c.b, play_background.b)) <= 3)
            return d;
    }
    return -1;
}

// The number the counter column shows across screen row y (a value's middle: its y + 16).
static std::string counter_text(int y)
{
    std::string text;
    int digit = -1, run = 0;
    for (int x = 660; x <= 800; ++x) {
        const int d = x < 800 ? digit_at(read_screen_pixel(x, y)) : -1;
        if (d == digit) {
            ++run;
            continue;
        }
        if (digit >= 0)
            text.append(static_cast<size_t>((run + 10) / 20), static_cast<char>('0' + digit));
        digit = d;
        run = 1;
    }
    return text;
}

// Under "explode" the countdown shows in tenths, as it stands after this frame's tick: a figure
// marked in this frame starts it at 600 and the tick makes it 599, shown as 59. A paused frame
// shows it unticked.
TEST_F(PlayScreen, CountdownShowsTenthsOfItsFramesAfterThisFramesTick)
{
    DigitFont digits;
    struct Case {
        int countdown;
        bool paused;
        bool figure_settles;  // an unmarked figure on the floor, marked by this frame's settling
        const char *shown;
        int after;
    };
    const Case cases[] = {{0, false, false, "0", 0},    {0, false, true, "59", 599},  {101, false, false, "10", 100},
                          {100, false, false, "9", 99}, {11, false, false, "1", 10},  {10, false, false, "0", 9},
                          {101, true, false, "10", 101}, {100, true, false, "10", 100}};
    for (const Case &c : cases) {
        start_game("");
        game.countdown = c.countdown;
        pause_state = c.paused ? 1 : 0;
        if (c.figure_settles) {
            for (int x : {3, 4})
                for (int y : {13, 14})
                    board.cells[x][y] = 0;
            game.gravity_pending = 1;
        }
        clear_test_window();
        play_screen_frame();
        EXPECT_EQ(game.countdown, c.after) << c.countdown;
        EXPECT_EQ(counter_text(555 + 16), c.shown) << c.countdown;
    }
}

// The explosion's frame also shows its result in the counters: a 2 x 2 figure at level 1 scores
// 10, and "left" counts one explosion fewer.
TEST_F(PlayScreen, CountersShowTheExplosionInItsOwnFrame)
{
    DigitFont digits;
    start_game("");
    figure_about_to_explode();
    clear_test_window();
    play_screen_frame();
    EXPECT_EQ(counter_text(125 + 16), "10");
    EXPECT_EQ(counter_text(225 + 16), "1");
    EXPECT_EQ(counter_text(425 + 16), "5");
    EXPECT_EQ(counter_text(555 + 16), "0");
}

// What a scripted game has seen so far, for its invariants.
struct Tally {
    int halves_landed = 0;
    int squares_removed = 0;
    bool top_row_rest = false;  // from then on a half may have covered a square
    int last_score = 0;
    int explosions = 0;
};

// The base colour and row of the highest square of a column; colour -1 and row 15 when empty.
struct ColumnTop {
    int colour;
    int row;
};

static ColumnTop column_top(int x)
{
    for (int y = 0; y < well_rows; ++y) {
        const int cell = board.cells[x][y];
        if (cell != -1)
            return {cell >= 128 ? cell - 128 : cell, y};
    }
    return {-1, well_rows};
}

// A simple player at the keyboard: for each block it picks the turn and the column where the
// block's lower colours match the squares they will land on (keeping clear of the top, ties at
// random), presses the down key for each clockwise turn, waits a while (so that blocks also
// slide sideways lower in the well, past the stacks), holds left or right until the block is
// there, then holds space.
struct Player {
    std::mt19937 rng;
    int target_column = -1;
    int last_row = 0;
    int wait = 0;
    Hands hands;
};

static void choose_target(Player &player)
{
    int best_value = -1;
    int best_turns = 0;
    const int first = static_cast<int>(player.rng() % (well_columns - 1));
    for (int turns = 0; turns < 4; ++turns) {
        // After that many clockwise turns the bottom-right square shows colours[2 - turns] and
        // the bottom-left one colours[3 - turns], counted round the four.
        const int bottom_right = block.colours[(6 - turns) % 4];
        const int bottom_left = block.colours[(7 - turns) % 4];
        for (int i = 0; i < well_columns - 1; ++i) {
            const int x = (first + i) % (well_columns - 1);
            const ColumnTop left = column_top(x), right = column_top(x + 1);
            const int matches = (left.colour == bottom_left) + (right.colour == bottom_right);
            const int depth = std::min(left.row, right.row);
            const int value = (depth > 5 ? 1000 : 0) + 100 * matches + depth;
            if (value > best_value) {
                best_value = value;
                best_turns = turns;
                player.target_column = x;
            }
        }
    }
    for (int turn = 0; turn < best_turns; ++turn)
        push_key(SDL_KEYDOWN, SDLK_DOWN);
    player.wait = static_cast<int>(player.rng() % 240);
}

// The keys held for the next frame. Space waits until the turns have been taken; a block that
// is dropping, half landed or new gets a fresh choice.
static void hold_keys(Player &player)
{
    bool left = false, right = false, space = false;
    if (subscreen == "spada_klocek" || block.split != 0 || block.row < player.last_row)
        player.target_column = -1;
    player.last_row = block.row;
    if (subscreen != "spada_klocek" && block.split == 0) {
        if (player.target_column < 0)
            choose_target(player);
        if (player.wait > 0)
            --player.wait;
        else if (block.column > player.target_column)
            left = true;
        else if (block.column < player.target_column)
            right = true;
        else if (pending_events() == 0)
            space = true;
    }
    set_key(player.hands, SDLK_LEFT, left);
    set_key(player.hands, SDLK_RIGHT, right);
    set_key(player.hands, SDLK_SPACE, space);
}

// What one frame did to the well, judged from the block and the well before and after it. A
// block goes back to row 0 only when it is complete; otherwise a changed split is one half. The
// squares an explosion removed carry its flags, counted in its own frame (animation frame 1).
static void count_frame(const FallingBlock &before, int squares_before, Tally &tally)
{
    if (screen != "game" || (block.row == 0 && block.split != 0)) {
        tally.top_row_rest = true;
        return;
    }
    const int removed = game.explosion_frame == 1 ? exploded_flags() : 0;
    tally.squares_removed += removed;
    tally.explosions += removed > 0 ? 1 : 0;
    if (block.row < before.row)
        tally.halves_landed += before.split == 0 ? 2 : 1;
    else if (block.row == 0 && before.row == 0)
        // The block waited in the top row, or fell and came to rest whole within the frame:
        // only the squares the well gained (4 for a whole block) tell which.
        tally.halves_landed += squares_in_well() - squares_before + removed == 4 ? 2 : 0;
    else
        tally.halves_landed += block.split != before.split ? 1 : 0;
}

static ::testing::AssertionResult invariants_hold(Tally &tally)
{
    const int first = 2 * game.level - 2;
    for (int x = 0; x < well_columns; ++x) {
        for (int y = 0; y < well_rows; ++y) {
            const int cell = board.cells[x][y];
            const int base = cell >= 128 ? cell - 128 : cell;
            if (cell != -1 && base != first && base != first + 1)
                return ::testing::AssertionFailure()
                       << "cell (" << x << ", " << y << ") holds " << cell << " at level " << game.level;
        }
        if (board.cells[x][well_rows] != -1)
            return ::testing::AssertionFailure() << "the unused slot of column " << x << " was written";
    }
    if (!tally.top_row_rest && squares_in_well() != 2 * tally.halves_landed - tally.squares_removed)
        return ::testing::AssertionFailure()
               << squares_in_well() << " squares in the well after " << tally.halves_landed
               << " halves landed and " << tally.squares_removed << " squares exploded";
    if (game.score < tally.last_score)
        return ::testing::AssertionFailure() << "score fell from " << tally.last_score << " to " << game.score;
    tally.last_score = game.score;
    if (block.column < 0 || block.column > well_columns - 2 || block.row < 0 || block.row > well_rows - 2)
        return ::testing::AssertionFailure() << "block at (" << block.column << ", " << block.row << ")";
    if (block.split < 0 || block.split > 2)
        return ::testing::AssertionFailure() << "split " << block.split;
    return ::testing::AssertionSuccess();
}

// Whole games played through the play screen at the keyboard, with the block's colours from
// the game's own rand and the player's tie-breaks from its own generator. They check the rules,
// not the picture, so their frames are drawn clipped.
TEST_F(PlayScreen, ScriptedGamesKeepTheWellConsistentEveryFrame)
{
    DrawingClipped unseen;
    int games_ended = 0;
    int explosions = 0;
    int best_level = 1;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::srand(seed);
        Player player{std::mt19937(seed), -1, 0, 0, {}};
        start_game("");
        Tally tally;
        for (int frame = 0; frame < 12000; ++frame) {
            hold_keys(player);
            const FallingBlock before = block;
            const int squares_before = squares_in_well();
            play_screen_frame();
            count_frame(before, squares_before, tally);
            ASSERT_TRUE(invariants_hold(tally)) << "seed " << seed << ", frame " << frame;
            if (game.level > best_level)
                best_level = game.level;
            if (screen != "game") {
                ++games_ended;
                explosions += tally.explosions;
                tally = Tally{};
                start_game("");
            }
        }
        explosions += tally.explosions;
    }
    // The script must actually have played: games ended, figures exploded, levels passed.
    EXPECT_GT(games_ended, 0);
    EXPECT_GT(explosions, 0);
    EXPECT_GT(best_level, 1);
    std::printf("scripted games: %d ended, %d explosions, best level %d\n", games_ended, explosions,
                best_level);
}
