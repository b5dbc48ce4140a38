// The game's rules on small wells: landing, settling, marking, explosions, scoring and levels, and what they report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/files.h"
#include "core/state.h"
#include "game/rules.h"
#include "tests/well_counts.h"

namespace {

// Whether the rules reported an event of this kind since game_events was last cleared.
bool reported(GameEventKind kind)
{
    return std::any_of(game_events.begin(), game_events.end(), [kind](const GameEvent &e) { return e.kind == kind; });
}

// Pictures of the well: '.' empty, '0'-'9' a square of that colour code, 'A'-'J' codes 0-9
// marked. A picture's last line lies on the bottom row, its first character in column `left`.
void draw_well(int left, const std::vector<std::string> &lines)
{
    const int top = well_rows - static_cast<int>(lines.size());
    for (size_t line = 0; line < lines.size(); ++line) {
        for (size_t i = 0; i < lines[line].size(); ++i) {
            const char c = lines[line][i];
            int &cell = board.cells[left + i][top + line];
            if (c == '.')
                cell = -1;
            else if (c >= 'A' && c <= 'J')
                cell = c - 'A' + 128;
            else
                cell = c - '0';
        }
    }
}

// The bottom `height` rows of columns left .. left + width - 1, in the legend of draw_well.
std::vector<std::string> well_picture(int left, int width, int height)
{
    std::vector<std::string> lines;
    for (int y = well_rows - height; y < well_rows; ++y) {
        std::string line;
        for (int x = left; x < left + width; ++x) {
            const int cell = board.cells[x][y];
            if (cell == -1)
                line += '.';
            else if (cell >= 128 && cell - 128 < 10)
                line += static_cast<char>('A' + cell - 128);
            else if (cell >= 0 && cell < 10)
                line += static_cast<char>('0' + cell);
            else
                line += '?';
        }
        lines.push_back(line);
    }
    return lines;
}

void set_block_colours(int top_left, int top_right, int bottom_right, int bottom_left)
{
    block.colours[0] = top_left;
    block.colours[1] = top_right;
    block.colours[2] = bottom_right;
    block.colours[3] = bottom_left;
}

// Each test starts from a fresh game entered the way the menu enters it, with the default
// high-score table (scores 300 down to 210) and no events reported.
class Rules : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = Settings{};
        for (int i = 0; i < 10; ++i)
            high_scores.entries[i] = HighScoreEntry{"someone", 1, 10, 300 - 10 * i};
        std::srand(1);
        play_mode.clear();
        screen = "intro";
        new_game();
        screen = "game";
    }
};

TEST_F(Rules, NewGameResetsWellBlockAndCounters)
{
    draw_well(0, {"0A1"});
    board.exploded[3][3] = 1;
    game = GameState{5, 999, 1, 6, 2, 300, 5000, 1, 7, 4};
    block.column = 17;
    block.row = 12;
    block.split = 2;
    subscreen = "spada_klocek";
    pause_state = 2;
    entered_name = "abc";
    game_over_frames = 12;

    screen = "intro";
    new_game();

    EXPECT_EQ(squares_in_well(), 0);
    EXPECT_EQ(exploded_flags(), 0);
    EXPECT_EQ(game.level, 1);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.explosions_left, 6);
    EXPECT_EQ(game.drop_interval, 60);
    EXPECT_EQ(game.drop_counter, 60);
    EXPECT_EQ(game.countdown, 0);
    EXPECT_EQ(game.play_frames, 0);
    EXPECT_EQ(game.gravity_pending, 0);
    EXPECT_EQ(game.key_repeat, 0);
    EXPECT_EQ(game.explosion_frame, 31);
    EXPECT_EQ(block.column, 9);
    EXPECT_EQ(block.row, 0);
    EXPECT_EQ(block.split, 0);
    for (int colour : block.colours)
        EXPECT_TRUE(colour == 0 || colour == 1) << colour;
    EXPECT_EQ(subscreen, "");
    EXPECT_EQ(pause_state, 0);
    EXPECT_EQ(entered_name, "");
    EXPECT_EQ(game_over_frames, 0);
    EXPECT_EQ(screen, "intro");
}

TEST_F(Rules, RotationsTurnTheFourColoursOnePlace)
{
    set_block_colours(0, 1, 2, 3);
    rotate_colours_ccw();
    EXPECT_EQ(std::vector<int>(block.colours, block.colours + 4), (std::vector<int>{1, 2, 3, 0}));
    set_block_colours(0, 1, 2, 3);
    rotate_colours_cw();
    EXPECT_EQ(std::vector<int>(block.colours, block.colours + 4), (std::vector<int>{3, 0, 1, 2}));
}

TEST_F(Rules, ShiftsAreRefusedAtTheEdgesAndAgainstOccupiedCells)
{
    struct Case {
        void (*shift)();
        int column;
        int occupied_dx, occupied_dy;  // relative to (column, row); dx 99: nothing occupied
        int expected_column;
    };
    const Case cases[] = {
        {shift_left, 0, 99, 0, 0},   {shift_left, 5, 99, 0, 4},   {shift_left, 5, -1, 0, 5},
        {shift_left, 5, -1, 1, 5},   {shift_left, 5, -1, 2, 4},   {shift_left, 5, 1, 0, 4},
        {shift_right, 18, 99, 0, 18}, {shift_right, 5, 99, 0, 6}, {shift_right, 5, 2, 0, 5},
        {shift_right, 5, 2, 1, 5},   {shift_right, 5, 2, 2, 6},   {shift_right, 5, -1, 0, 6},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        const Case &c = cases[i];
        screen = "intro";
        new_game();
        block.column = c.column;
        block.row = 6;
        if (c.occupied_dx != 99)
            board.cells[c.column + c.occupied_dx][block.row + c.occupied_dy] = 1;
        c.shift();
        EXPECT_EQ(block.column, c.expected_column);
    }
}

// Squares still settling after an explosion must not fall through a block that has slid
// under them: the half landing there would be written over them and they would be lost.
TEST_F(Rules, ABlockCannotSlideUnderSquaresStillSettling)
{
    draw_well(5, {"0", "1", ".", ".", ".", ".", ".", ".", "1", "1", "1", "1"});  // rows 3 to 14
    block.column = 3;
    block.row = 6;
    set_block_colours(4, 5, 6, 7);
    gravity_step();  // the loose pair now at rows 4 and 5, above the cells beside the block
    shift_right();
    EXPECT_EQ(block.column, 3);
    for (int frame = 0; frame < 20; ++frame) {
        gravity_step();
        land_halves();
    }
    const int halves_in_well = block.split != 0 ? 1 : 0;
    EXPECT_EQ(squares_in_well(), 6 + 2 * halves_in_well);
}

TEST_F(Rules, HalvesLandIndependently)
{
    draw_well(9, {"1", "1", "1", "1", "1", "1", "1", "1"});  // column 9 filled from row 7
    block.column = 9;
    set_block_colours(4, 5, 6, 7);
    subscreen = "spada_klocek";
    game.drop_counter = 3;

    for (int i = 0; i < 20 && block.split == 0; ++i) {
        land_halves();
        if (block.split == 0)
            ++block.row;
    }
    EXPECT_EQ(block.split, 1);
    EXPECT_EQ(block.row, 5);
    EXPECT_EQ(board.cells[9][5], 4);
    EXPECT_EQ(board.cells[9][6], 7);
    EXPECT_EQ(board.cells[10][6], -1);

    for (int i = 0; i < 20 && block.split == 1; ++i) {
        ++block.row;
        land_halves();
    }
    EXPECT_EQ(well_picture(10, 1, 2), (std::vector<std::string>{"5", "6"}));
    EXPECT_EQ(squares_in_well(), 12);
    // The next block starts at the top of the same columns, under normal control.
    EXPECT_EQ(block.split, 0);
    EXPECT_EQ(block.row, 0);
    EXPECT_EQ(block.column, 9);
    EXPECT_EQ(subscreen, "");
    EXPECT_EQ(game.drop_counter, game.drop_interval);
    EXPECT_EQ(screen, "game");
}

TEST_F(Rules, BothHalvesRestingTogetherCompleteTheBlock)
{
    block.column = 18;
    block.row = 13;
    set_block_colours(4, 5, 6, 7);
    land_halves();
    EXPECT_EQ(well_picture(18, 2, 2), (std::vector<std::string>{"45", "76"}));
    EXPECT_EQ(block.split, 0);
    EXPECT_EQ(block.row, 0);
}

TEST_F(Rules, CompletionByTheLeftHalfLetsTheNewBlocksRightHalfLandInTheSameCall)
{
    for (int y = 2; y < well_rows; ++y)
        board.cells[10][y] = 1;  // the right half already rests at rows 2 and 3
    block.column = 9;
    block.row = 13;
    block.split = 2;
    set_block_colours(4, 5, 6, 7);
    std::srand(7);
    land_halves();
    EXPECT_EQ(board.cells[9][13], 4);
    EXPECT_EQ(board.cells[9][14], 7);
    EXPECT_EQ(block.row, 0);
    EXPECT_EQ(block.split, 2);
    EXPECT_EQ(board.cells[10][0], block.colours[1]);
    EXPECT_EQ(board.cells[10][1], block.colours[2]);
    EXPECT_EQ(screen, "game");
}

TEST_F(Rules, GameEndsOnlyWhenABlockRestsInRow0WhileTheScreenIsGame)
{
    struct Case {
        const char *screen_before;
        int stack_top;  // first occupied row below both halves
        int score;
        const char *screen_after;
        bool great_score;
    };
    const Case cases[] = {
        {"game", 2, 0, "gameover", false},   {"game", 2, 210, "gameover", false},
        {"game", 2, 211, "gameover", true},  {"intro", 2, 500, "intro", false},
        {"game", 3, 500, "game", false},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        const Case &c = cases[i];
        screen = "intro";
        new_game();
        for (int y = c.stack_top; y < well_rows; ++y) {
            board.cells[9][y] = 0;
            board.cells[10][y] = 1;
        }
        block.row = c.stack_top - 2;
        game.score = c.score;
        screen = c.screen_before;
        land_halves();
        EXPECT_EQ(screen, c.screen_after);
        EXPECT_EQ(reported(GameEventKind::great_score), c.great_score);
    }
}

TEST_F(Rules, TutorialBlocksAlwaysHaveTheSameColours)
{
    play_mode = "tutorial";
    game.level = 3;
    new_block();
    EXPECT_EQ(std::vector<int>(block.colours, block.colours + 4), (std::vector<int>{0, 0, 1, 1}));
}

TEST_F(Rules, GravityLowersAStackOneRowPerStep)
{
    // Column 3: squares at rows 3 to 5 over a gap of rows 6 to 8; column 4 rests.
    for (int y = 9; y < well_rows; ++y)
        board.cells[3][y] = 1;
    board.cells[3][3] = 0;
    board.cells[3][4] = 1;
    board.cells[3][5] = 128;
    board.cells[4][14] = 0;
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(gravity_step(), 1);
        EXPECT_EQ(board.cells[3][2 + step], -1);
        EXPECT_EQ(board.cells[3][3 + step], 0);
        EXPECT_EQ(board.cells[3][4 + step], 1);
        EXPECT_EQ(board.cells[3][5 + step], 128);
    }
    EXPECT_EQ(gravity_step(), 0);
    EXPECT_EQ(squares_in_well(), 10);
    EXPECT_EQ(board.cells[4][14], 0);
}

TEST_F(Rules, OverlappingSquaresAreMarkedAsWholeFigures)
{
    const std::vector<std::string> before = {
        "00..........",
        "00...111....",
        "000..111..0.",
        "000..111.001",
    };
    const std::vector<std::string> after = {
        "AA..........",
        "AA...BBB....",
        "AAA..BBB..0.",
        "AAA..BBB.001",
    };
    draw_well(0, before);
    mark_figures();
    EXPECT_EQ(well_picture(0, 12, 4), after);
    EXPECT_EQ(game.countdown, 600);
    EXPECT_TRUE(reported(GameEventKind::countdown_started));

    // Marking again changes nothing, and a running countdown is not restarted.
    game_events.clear();
    game.countdown = 200;
    mark_figures();
    EXPECT_EQ(well_picture(0, 12, 4), after);
    EXPECT_EQ(game.countdown, 200);
    EXPECT_FALSE(reported(GameEventKind::countdown_started));
}

TEST_F(Rules, ExplosionScoresEachSquareByItsPlaceInTheChainTimesTheLevel)
{
    struct Case {
        int level;
        std::vector<std::string> picture;
        int score;
        int squares_left;
    };
    const std::vector<Case> cases = {
        {1, {"100", "100"}, 10, 2},
        {1, {"1000", "1000", "1000"}, 45, 3},
        {2, {"3222", "3222"}, 42, 2},
        {2, {"222", "222", "222"}, 90, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case &c = cases[i];
        screen = "intro";
        new_game();
        game.level = c.level;
        draw_well(4, c.picture);
        const int figure = squares_in_well() - c.squares_left;
        mark_figures();
        explode_marked();
        EXPECT_EQ(game.score, c.score);
        EXPECT_EQ(squares_in_well(), c.squares_left);
        EXPECT_EQ(exploded_flags(), figure);
        EXPECT_EQ(game.gravity_pending, 1);
        EXPECT_EQ(game.explosion_frame, 0);
        EXPECT_EQ(game.explosions_left, 5);
    }
}

TEST_F(Rules, FiguresMarkedDuringACountdownExplodeWithTheFirst599FramesAfterIt)
{
    draw_well(0, {"00", "00"});
    mark_figures();
    game_events.clear();
    for (int frame = 0; frame < 100; ++frame)
        tick_countdown();
    draw_well(10, {"11", "11"});
    mark_figures();
    EXPECT_FALSE(reported(GameEventKind::countdown_started));
    for (int frame = 100; frame < 598; ++frame)
        tick_countdown();
    EXPECT_EQ(marked_in_well(), 8);
    EXPECT_EQ(game.countdown, 2);
    EXPECT_FALSE(reported(GameEventKind::explosion));

    tick_countdown();  // the 599th
    EXPECT_EQ(squares_in_well(), 0);
    EXPECT_EQ(game.score, 36);  // one explosion of 8 squares
    EXPECT_EQ(game.countdown, 1);
    EXPECT_TRUE(reported(GameEventKind::explosion));
    tick_countdown();
    EXPECT_EQ(game.countdown, 0);
    EXPECT_EQ(game.explosions_left, 5);
}

TEST_F(Rules, AFigureMarkedInTheFrameAfterAnExplosionStartsTheNextCountdown)
{
    draw_well(0, {"00", "00"});
    mark_figures();
    for (int frame = 0; frame < 599; ++frame)
        tick_countdown();
    ASSERT_EQ(game.countdown, 1);
    game_events.clear();
    draw_well(10, {"11", "11"});
    mark_figures();
    EXPECT_EQ(game.countdown, 600);
    EXPECT_TRUE(reported(GameEventKind::countdown_started));
}

// Each removed square is reported where it was, column by column and top to bottom, before
// the explosion itself.
TEST_F(Rules, AnExplosionReportsEachSquareInScanOrderThenItself)
{
    draw_well(3, {"00", "00"});
    mark_figures();
    game_events.clear();
    explode_marked();
    std::vector<std::pair<int, int>> squares;
    for (const GameEvent &event : game_events) {
        if (event.kind == GameEventKind::square_exploded)
            squares.emplace_back(event.column, event.row);
    }
    EXPECT_EQ(squares, (std::vector<std::pair<int, int>>{{3, 13}, {3, 14}, {4, 13}, {4, 14}}));
    ASSERT_EQ(game_events.size(), 5u);
    EXPECT_EQ(game_events.back().kind, GameEventKind::explosion);
}

// Explodes one 2x2 figure of the current level's first colour in the bottom-left corner.
void explode_one_figure()
{
    board.cells[0][13] = board.cells[0][14] = board.cells[1][13] = board.cells[1][14] =
        2 * game.level - 2;
    mark_figures();
    explode_marked();
}

TEST_F(Rules, TheSixthExplosionAtLevel1ShiftsTheWellToLevel2)
{
    for (int i = 0; i < 5; ++i)
        explode_one_figure();
    EXPECT_EQ(game.level, 1);
    EXPECT_EQ(game.explosions_left, 1);

    draw_well(0, {"........1", "....0.101", "00..1.010", "00.110101"});
    set_block_colours(0, 1, 1, 0);
    game.drop_counter = 17;
    game_events.clear();
    mark_figures();
    explode_marked();
    EXPECT_EQ(well_picture(0, 9, 4),
              (std::vector<std::string>{"........3", "....2.323", "....3.232", "...332323"}));
    EXPECT_EQ(std::vector<int>(block.colours, block.colours + 4), (std::vector<int>{2, 3, 3, 2}));
    EXPECT_EQ(game.level, 2);
    EXPECT_EQ(game.explosions_left, 8);
    EXPECT_EQ(game.drop_interval, 40);
    EXPECT_EQ(game.drop_counter, 17);
    EXPECT_TRUE(reported(GameEventKind::next_level));
    EXPECT_EQ(screen, "game");
}

TEST_F(Rules, EachLevelTakesItsRowOfTheTableAndLevel8EndsTheGame)
{
    const int needed[] = {6, 8, 10, 12, 14, 16, 18, 20};
    const int intervals[] = {60, 40, 30, 25, 18, 12, 9, 6};
    block.row = 5;  // new_block below must not see a block resting in row 0
    for (int level = 1; level <= 8; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(game.level, level);
        EXPECT_EQ(game.drop_interval, intervals[level - 1]);
        EXPECT_EQ(game.explosions_left, needed[level - 1]);
        bool seen[2] = {false, false};
        for (int i = 0; i < 20; ++i) {
            new_block();
            for (int colour : block.colours) {
                ASSERT_TRUE(colour == 2 * level - 2 || colour == 2 * level - 1) << colour;
                seen[colour - (2 * level - 2)] = true;
            }
        }
        EXPECT_TRUE(seen[0] && seen[1]);
        EXPECT_EQ(screen, "game");
        for (int i = 0; i < needed[level - 1]; ++i)
            explode_one_figure();
    }
    EXPECT_EQ(game.level, 9);
    EXPECT_EQ(screen, "koniecgry");
    EXPECT_EQ(game.explosions_left, 0);
    EXPECT_TRUE(reported(GameEventKind::next_level));
    // Level 8's colours stay: there is no ninth colour pair on the square sheet.
    for (int colour : block.colours)
        EXPECT_TRUE(colour == 14 || colour == 15) << colour;
}

}  // namespace
