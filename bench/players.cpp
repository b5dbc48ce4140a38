// Scripted players of whole games: one that drops every block in a random column, one that builds big figures of one colour.
#include "bench/players.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/loop.h"
#include "core/files.h"
#include "core/state.h"
#include "game/rules.h"
#include "render/particles.h"
#include "screens/game_screen.h"

static void push_key_release(SDLKey key)
{
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

// The name entry commits the (empty) name on Return; the game-over pause takes no input.
static void commit_qualifying_score()
{
    if (screen == "gameover" && score_qualifies(high_scores, game.score))
        push_key_release(SDLK_RETURN);
}

// A new block stands in the top row and is not dropping yet.
static bool block_waits_in_top_row()
{
    return block.row == 0 && subscreen.empty() && block.split == 0;
}

// The block is moved towards the column given, as far as the squares beside it let it.
static void move_block_to(int target)
{
    for (int step = 0; step < well_columns && block.column > target; ++step)
        shift_left();
    for (int step = 0; step < well_columns && block.column < target; ++step)
        shift_right();
}

static void drop_block_at(int target)
{
    move_block_to(target);
    subscreen = "spada_klocek";
}

void play_games(int games)
{
    for (int played = 0; played < games && running != 0;) {
        if (screen == "intro") {
            start_game("");
            ++played;
        }
        if (screen == "game" && block_waits_in_top_row())
            drop_block_at(std::rand() % (well_columns - 1));
        commit_qualifying_score();
        run_frame();
    }
    while (screen != "intro" && running != 0)
        run_frame();
}

// Frames a placed block waits in the top row before it is dropped: the well fills slowly
// enough for a game to live through a countdown, and a block over a full column rests in the
// top row and ends the game (a dropped one would move down a row first and land over the
// squares below it).
constexpr int drop_delay = 12;

struct FigureGames {
    int next_level = 1;
    int games = 0;
    int explosions = 0;  // in the current game
    int waited = -1;     // frames the placed block has waited; -1 before it is placed
    int largest_chain = 0;
    int most_in_flight = 0;
    bool level_seen[level_count] = {};
};
static FigureGames figure_games;

static void start_next_level_game()
{
    start_game("");
    const int level = figure_games.next_level;
    figure_games.next_level = level % level_count + 1;
    game.level = level;
    game.drop_interval = drop_intervals[level - 1];
    game.explosions_left = explosions_needed[level - 1];
    for (int &colour : block.colours)
        colour += 2 * (level - 1);
    figure_games.explosions = 0;
    ++figure_games.games;
}

void start_figure_games()
{
    std::srand(1);
    start_next_level_game();
}

// The level's first colour on the left half of the well, its second on the right.
static int column_colour(int x)
{
    return 2 * game.level - 2 + (x < well_columns / 2 ? 0 : 1);
}

static int empty_rows(int x)
{
    int rows = 0;
    while (rows < well_rows && board.cells[x][rows] == -1)
        ++rows;
    return rows;
}

// The squares of the block as it is turned now that would land on their own colour in columns
// x and x + 1, weighed above the room left in the fuller of the two; a column pair with room
// for less than two more blocks comes last, so the well does not fill up before a countdown ends.
static int placement_value(int x)
{
    const int left = column_colour(x);
    const int right = column_colour(x + 1);
    const int matching = (block.colours[0] == left) + (block.colours[3] == left) + (block.colours[1] == right) +
                         (block.colours[2] == right);
    const int room = std::min(empty_rows(x), empty_rows(x + 1));
    return (room < 6 ? 0 : 1000) + matching * 100 + room;
}

// Tries the block's four turns in every column, then turns it and moves it where it fits best.
static void place_for_figures()
{
    int best_value = -1;
    int best_turns = 0;
    int best_column = 0;
    for (int turns = 0; turns < 4; ++turns) {
        for (int x = 0; x < well_columns - 1; ++x) {
            const int value = placement_value(x);
            if (value > best_value) {
                best_value = value;
                best_turns = turns;
                best_column = x;
            }
        }
        rotate_colours_ccw();
    }
    for (int turn = 0; turn < best_turns; ++turn)
        rotate_colours_ccw();
    move_block_to(best_column);
}

static int exploded_squares()
{
    int squares = 0;
    for (int x = 0; x < well_columns; ++x)
        for (int y = 0; y < well_rows; ++y)
            squares += board.exploded[x][y] == 1;
    return squares;
}

// What the frame before did: an explosion shows its first animation frame in the frame it fires.
static void count_last_frame()
{
    if (screen != "game")
        return;
    figure_games.level_seen[game.level - 1] = true;
    if (game.explosion_frame == 1) {
        ++figure_games.explosions;
        figure_games.largest_chain = std::max(figure_games.largest_chain, exploded_squares());
    }
    int in_flight = 0;
    for (int i = 1; i < explosion_slots; ++i)
        in_flight += explosion_timers[i] > 0;
    figure_games.most_in_flight = std::max(figure_games.most_in_flight, in_flight);
}

void keep_building_figures()
{
    count_last_frame();
    if (screen == "intro")
        start_next_level_game();
    commit_qualifying_score();
    if (screen != "game" || !block_waits_in_top_row())
        return;
    if (figure_games.waited < 0) {
        if (figure_games.explosions == 0)
            place_for_figures();
        else
            move_block_to(0);
        figure_games.waited = 0;
    } else if (++figure_games.waited >= drop_delay) {
        subscreen = "spada_klocek";
        figure_games.waited = -1;
    }
}

void report_figure_games()
{
    if (figure_games.games == 0)
        return;
    std::string levels;
    for (int level = 1; level <= level_count; ++level) {
        if (figure_games.level_seen[level - 1])
            levels += std::to_string(level);
    }
    std::printf("games=%d levels=%s largest_chain=%d most_in_flight=%d\n", figure_games.games, levels.c_str(),
                figure_games.largest_chain, figure_games.most_in_flight);
}
