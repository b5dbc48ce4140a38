// The rules of the well and the falling block: landing, settling, marking, explosions, scoring and levels.
#include "game/rules.h"

#include <iterator>

#include "core/files.h"
#include "core/state.h"
#include "game/block_colours.h"

const int explosions_needed[level_count] = {6, 8, 10, 12, 14, 16, 18, 20};
const int drop_intervals[level_count] = {60, 40, 30, 25, 18, 12, 9, 6};

Board board;
FallingBlock block;
GameState game;
std::string entered_name;
int game_over_frames = 0;
std::vector<GameEvent> game_events;

// Indexes into FallingBlock::colours, clockwise from the top-left.
static constexpr int top_left = 0;
static constexpr int top_right = 1;
static constexpr int bottom_right = 2;
static constexpr int bottom_left = 3;

static constexpr int empty_cell = -1;
static constexpr int mark = 128;
static constexpr int countdown_start = 600;
static constexpr int lowest_block_row = well_rows - 2;

void report(GameEventKind kind, int column, int row)
{
    game_events.push_back(GameEvent{kind, column, row});
}

static bool is_empty(int x, int y)
{
    return board.cells[x][y] == empty_cell;
}

static bool is_marked(int x, int y)
{
    return board.cells[x][y] >= mark;
}

static int base_colour(int x, int y)
{
    return is_marked(x, y) ? board.cells[x][y] - mark : board.cells[x][y];
}

// The lower of the two colour codes the given level plays with.
static int first_colour_of(int level)
{
    return 2 * level - 2;
}

static void clear_board()
{
    for (int x = 0; x < well_columns; ++x) {
        for (int y = 0; y < column_slots; ++y) {
            board.cells[x][y] = empty_cell;
            board.exploded[x][y] = 0;
        }
    }
}

void new_game()
{
    clear_board();
    game.level = 1;
    pause_state = 0;
    start_game_colours();
    new_block();
    game.key_repeat = 0;
    block.column = 9;
    block.row = 0;
    subscreen.clear();
    game.gravity_pending = 0;
    block.split = 0;
    game.score = 0;
    game.drop_interval = drop_intervals[0];
    game.drop_counter = drop_intervals[0];
    game.explosions_left = explosions_needed[0];
    game.play_frames = 0;
    game.countdown = 0;
    entered_name.clear();
    game_over_frames = 0;
    game.explosion_frame = 31;
    game_events.clear();
}

// Called when a block has just been completed: row is still the row it came to rest at.
static void end_game_if_stuck_at_top()
{
    if (block.row != 0 || screen != "game")
        return;
    screen = "gameover";
    if (score_qualifies(high_scores, game.score))
        report(GameEventKind::great_score);
}

void new_block()
{
    colour_new_block(block.colours, first_colour_of(game.level));
    end_game_if_stuck_at_top();
    if (play_mode == "tutorial") {
        block.colours[top_left] = 0;
        block.colours[top_right] = 0;
        block.colours[bottom_right] = 1;
        block.colours[bottom_left] = 1;
    }
}

void rotate_colours_ccw()
{
    const int first = block.colours[top_left];
    block.colours[top_left] = block.colours[top_right];
    block.colours[top_right] = block.colours[bottom_right];
    block.colours[bottom_right] = block.colours[bottom_left];
    block.colours[bottom_left] = first;
}

void rotate_colours_cw()
{
    const int last = block.colours[bottom_left];
    block.colours[bottom_left] = block.colours[bottom_right];
    block.colours[bottom_right] = block.colours[top_right];
    block.colours[top_right] = block.colours[top_left];
    block.colours[top_left] = last;
}

// Mended on purpose: besides the two cells beside the block, the column must also be clear
// above them. Squares still settling after an explosion would otherwise fall through a
// block slid under them, and the half landing there would be written over them. In a
// settled well the two cells being empty already means the column above is clear.
static bool column_free_beside_block(int x)
{
    for (int y = 0; y <= block.row + 1; ++y) {
        if (!is_empty(x, y))
            return false;
    }
    return true;
}

void shift_left()
{
    if (block.column != 0 && column_free_beside_block(block.column - 1))
        block.column -= 1;
}

void shift_right()
{
    if (block.column != well_columns - 2 && column_free_beside_block(block.column + 2))
        block.column += 1;
}

static bool half_rests(int x)
{
    return block.row == lowest_block_row || !is_empty(x, block.row + 2);
}

static void complete_block()
{
    subscreen.clear();
    block.split = 0;
    new_block();
    mark_figures();
    block.row = 0;
    game.drop_counter = game.drop_interval;
}

// landed_split is the split value that says this half is already in the well (1 left, 2 right).
// A half resting in row 0 is written over whatever the row below holds: that is the
// top-of-well behaviour the game is built with, kept on purpose.
static void land_half(int x, int top, int bottom, int landed_split)
{
    if (!half_rests(x) || block.split == landed_split)
        return;
    board.cells[x][block.row] = block.colours[top];
    board.cells[x][block.row + 1] = block.colours[bottom];
    if (block.split == 0)
        block.split = landed_split;
    else
        complete_block();
}

// When the left half completes the block, the right-half test already applies to the new
// block at row 0.
void land_halves()
{
    land_half(block.column, top_left, bottom_left, 1);
    land_half(block.column + 1, top_right, bottom_right, 2);
}

// The scan runs upwards, so a stack above a gap comes down exactly one row per pass.
int gravity_step()
{
    int moved = 0;
    for (int x = 0; x < well_columns; ++x) {
        for (int y = well_rows - 1; y >= 1; --y) {
            if (is_empty(x, y) && !is_empty(x, y - 1)) {
                board.cells[x][y] = board.cells[x][y - 1];
                board.cells[x][y - 1] = empty_cell;
                moved = 1;
            }
        }
    }
    return moved;
}

static bool square_of_one_colour_at(int x, int y)
{
    const int colour = base_colour(x, y);
    return base_colour(x + 1, y) == colour && base_colour(x, y + 1) == colour &&
           base_colour(x + 1, y + 1) == colour;
}

static void mark_cell(int x, int y)
{
    if (!is_marked(x, y))
        board.cells[x][y] += mark;
}

// Mended on purpose: a countdown of 1 counts as idle too. The explosion has already fired
// when it reaches 1; a figure marked in that last frame (a block completed right after an
// explosion) would otherwise stay marked with no countdown until some later landing.
static void start_countdown_if_idle()
{
    if (game.countdown > 1)
        return;
    game.countdown = countdown_start;
    report(GameEventKind::countdown_started);
}

// Overlapping 2x2 squares together mark whole figures (2x3, 3x3, L shapes). A running
// countdown is not restarted, so squares marked during it explode with the others.
void mark_figures()
{
    for (int x = 0; x < well_columns - 1; ++x) {
        for (int y = 0; y < well_rows - 1; ++y) {
            if (is_empty(x, y) || !square_of_one_colour_at(x, y))
                continue;
            mark_cell(x, y);
            mark_cell(x + 1, y);
            mark_cell(x, y + 1);
            mark_cell(x + 1, y + 1);
            start_countdown_if_idle();
        }
    }
}

// The explosion fires when the countdown reaches 1, 599 frames after it was set.
void tick_countdown()
{
    if (game.countdown <= 0)
        return;
    game.countdown -= 1;
    if (game.countdown == 1)
        explode_marked();
}

// Column by column, top to bottom; the k-th square removed is worth k times the level.
static void remove_marked_squares()
{
    int chain = 0;
    for (int x = 0; x < well_columns; ++x) {
        for (int y = 0; y < well_rows; ++y) {
            if (!is_marked(x, y))
                continue;
            board.cells[x][y] = empty_cell;
            board.exploded[x][y] = 1;
            chain += game.level;
            game.score += chain;
            report(GameEventKind::square_exploded, x, y);
        }
    }
}

// Every square on the board and in the block moves to the new level's colour pair.
static void shift_colours_to_next_level()
{
    for (int x = 0; x < well_columns; ++x) {
        for (int y = 0; y < well_rows; ++y) {
            if (!is_empty(x, y))
                board.cells[x][y] += 2;
        }
    }
    for (int &colour : block.colours)
        colour += 2;
}

// After level 8 there is no table row and no colour pair for a ninth level: the game is
// over, so the well keeps level 8's colours (codes stay inside the 16-frame square sheet)
// and nothing is left to explode.
static void complete_level()
{
    game.level += 1;
    report(GameEventKind::next_level);
    if (game.level > level_count) {
        game.explosions_left = 0;
        screen = "koniecgry";
        return;
    }
    game.drop_interval = drop_intervals[game.level - 1];
    game.explosions_left = explosions_needed[game.level - 1];
    shift_colours_to_next_level();
}

void explode_marked()
{
    remove_marked_squares();
    game.gravity_pending = 1;
    game.explosion_frame = 0;
    report(GameEventKind::explosion);
    if (game.explosions_left > 1)
        game.explosions_left -= 1;
    else
        complete_level();
}

// The fields of a state check, low bits first: how many bits each takes.
struct CheckField {
    const char *name;
    int bits;
};
static constexpr CheckField check_fields[] = {{"well", 4}, {"block", 3}, {"score", 3},
                                              {"level", 2}, {"countdown", 2}, {"time", 2}};

static std::uint32_t mix(std::uint32_t hash, int value)
{
    return (hash ^ static_cast<std::uint32_t>(value)) * 16777619u;
}

// A value folded into a field's bits.
static std::uint16_t fold(std::uint32_t value, int bits)
{
    std::uint32_t folded = 0;
    for (; value != 0; value >>= bits)
        folded ^= value & ((1u << bits) - 1);
    return static_cast<std::uint16_t>(folded);
}

std::uint16_t state_check()
{
    std::uint32_t well = 2166136261u;
    for (const auto &column : board.cells)
        for (int cell : column)
            well = mix(well, cell);
    std::uint32_t falling = mix(mix(mix(2166136261u, block.column), block.row), block.split);
    for (int colour : block.colours)
        falling = mix(falling, colour);
    const std::uint32_t values[] = {well, falling, mix(2166136261u, game.score), static_cast<std::uint32_t>(game.level),
                                    static_cast<std::uint32_t>(game.countdown),
                                    static_cast<std::uint32_t>(game.play_frames)};
    std::uint16_t check = 0;
    int shift = 0;
    for (std::size_t i = 0; i < std::size(check_fields); ++i) {
        check = static_cast<std::uint16_t>(check | fold(values[i], check_fields[i].bits) << shift);
        shift += check_fields[i].bits;
    }
    return check;
}

const char *first_differing_field(std::uint16_t a, std::uint16_t b)
{
    int shift = 0;
    for (const CheckField &field : check_fields) {
        const unsigned mask = ((1u << field.bits) - 1) << shift;
        if ((a & mask) != (b & mask))
            return field.name;
        shift += field.bits;
    }
    return "";
}
