// Plays the recorded games kept in tests/replays: the real game, started from its directory, driven by a scripted player through key events.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/loop.h"
#include "core/files.h"
#include "core/replay_file.h"
#include "core/state.h"
#include "game/rules.h"
#include "screens/game_screen.h"
#include "tests/support/test_support.h"

// What one recorded game does: its player and when it stops.
struct Script {
    const char *name;
    int effects_off;
    int drop_wait;     // frames a placed block waits in the top row before its drop
    bool pile_up;      // every block in the first columns: the game ends soon
    int pause_at;      // the frame of play at which the pause key is pressed, 0 for none
    int iconify_at;    // the frame of play at which the backquote is pressed, 0 for none
    int stop_at_level; // Escape once this level is reached, 0 to play until the game ends
};

static const Script scripts[] = {
    {"long", 0, 20, false, 0, 0, 5},
    {"level-six", 0, 20, false, 0, 0, 0},
    {"pause", 0, 40, false, 700, 1500, 2},
    {"game-over", 0, 0, true, 0, 0, 0},
    {"effects-off", 1, 40, false, 0, 0, 2},
};

// The keys the player holds: a press or a release is posted only when one changes.
static bool held[SDLK_LAST];

static void hold(SDLKey key, bool down)
{
    if (held[key] == down)
        return;
    held[key] = down;
    push_key(down ? SDL_KEYDOWN : SDL_KEYUP, key);
}

static void tap(SDLKey key)
{
    push_key(SDL_KEYDOWN, key);
    push_key(SDL_KEYUP, key);
}

static int empty_rows(int x)
{
    int rows = 0;
    while (rows < well_rows && board.cells[x][rows] == -1)
        ++rows;
    return rows;
}

static int base(int cell)
{
    return cell >= 128 ? cell - 128 : cell;
}

// The place for the block: the turns (counter-clockwise) and column where it forms the most
// squares of one colour in a copy of the well, then touches the most squares of its colours,
// on the lowest stacks.
struct Plan {
    int turns;
    int column;
};

static int placement_value(int turns, int x)
{
    int cells[well_columns][well_rows + 1];
    for (int c = 0; c < well_columns; ++c)
        for (int r = 0; r < well_rows; ++r)
            cells[c][r] = base(board.cells[c][r]);
    const int left_room = empty_rows(x);
    const int right_room = empty_rows(x + 1);
    if (left_room < 3 || right_room < 3)
        return -100000;
    const int corner[4] = {block.colours[(0 + turns) % 4], block.colours[(1 + turns) % 4],
                           block.colours[(2 + turns) % 4], block.colours[(3 + turns) % 4]};
    cells[x][left_room - 2] = corner[0];
    cells[x][left_room - 1] = corner[3];
    cells[x + 1][right_room - 2] = corner[1];
    cells[x + 1][right_room - 1] = corner[2];
    const int placed[4][2] = {{x, left_room - 2}, {x, left_room - 1}, {x + 1, right_room - 2}, {x + 1, right_room - 1}};
    const auto is_placed = [&](int c, int r) {
        for (const auto &cell : placed)
            if (cell[0] == c && cell[1] == r)
                return true;
        return false;
    };
    int value = 0;
    for (int c = std::max(0, x - 1); c <= std::min(well_columns - 2, x + 1); ++c) {
        for (int r = 0; r < well_rows - 1; ++r) {
            const int colour = cells[c][r];
            const bool new_square = is_placed(c, r) || is_placed(c + 1, r) || is_placed(c, r + 1) || is_placed(c + 1, r + 1);
            if (new_square && colour >= 0 && cells[c + 1][r] == colour && cells[c][r + 1] == colour
                && cells[c + 1][r + 1] == colour)
                value += 1000;
        }
    }
    for (const auto &cell : placed) {
        const int colour = cells[cell[0]][cell[1]];
        for (int dx = -1; dx <= 1; dx += 2) {
            const int c = cell[0] + dx;
            if (c >= 0 && c < well_columns && cells[c][cell[1]] == colour)
                value += 40;
        }
        if (cell[1] + 1 < well_rows && cells[cell[0]][cell[1] + 1] == colour)
            value += 40;
    }
    return value + 60 * std::min(left_room, right_room) - 20 * std::abs(left_room - right_room);
}

static Plan plan_for_figures()
{
    Plan best{0, 9};
    int best_value = -1000000;
    for (int turns = 0; turns < 4; ++turns) {
        for (int x = 0; x < well_columns - 1; ++x) {
            const int value = placement_value(turns, x);
            if (value > best_value) {
                best_value = value;
                best = Plan{turns, x};
            }
        }
    }
    return best;
}

static int tallest_stack()
{
    int tallest = 0;
    for (int x = 0; x < well_columns; ++x)
        tallest = std::max(tallest, well_rows - empty_rows(x));
    return tallest;
}

struct Player {
    Plan plan{0, 9};
    int turns_done = 0;
    int waited = 0;
    int stuck = 0;
    int last_row = 0;
    bool placed = false;
    bool dropped = false;
};

// One frame of the player's hands: a new block is turned by taps of Up and moved by holding
// an arrow, then waits, then the space bar is held until it drops.
static void play(const Script &script, Player &player)
{
    if (block.row < player.last_row)
        player = Player{};
    player.last_row = block.row;
    if (!player.placed) {
        player.plan = script.pile_up ? Plan{0, 0} : plan_for_figures();
        player.placed = true;
    }
    if (player.turns_done < player.plan.turns) {
        tap(SDLK_UP);
        ++player.turns_done;
        return;
    }
    const bool at_column = block.column == player.plan.column || ++player.stuck > 120;
    hold(SDLK_LEFT, !at_column && block.column > player.plan.column);
    hold(SDLK_RIGHT, !at_column && block.column < player.plan.column);
    if (!at_column || player.dropped)
        return;
    if (player.waited < script.drop_wait + 40 * std::max(0, tallest_stack() - 7)) {
        ++player.waited;
        return;
    }
    player.dropped = subscreen == "spada_klocek";
    hold(SDLK_SPACE, !player.dropped && block.row > 0);
}

// The pause key tapped, or the backquote held for a frame (the window is minimised and the
// game paused by the loop); the player's taps every second end the pause.
static void pause_and_iconify(const Script &script)
{
    const int frame = game.play_frames;
    if (script.pause_at != 0 && pause_state == 0 && frame == script.pause_at)
        tap(SDLK_p);
    hold(SDLK_BACKQUOTE, script.iconify_at != 0 && pause_state == 0 && frame == script.iconify_at);
}

static int record(const Script &script, const std::string &out_dir)
{
    settings.effects_off = script.effects_off;
    std::srand(1);
    start_game("");
    Player player;
    int paused_frames = 0;
    for (long frame = 0; screen == "game" && frame < 400000; ++frame) {
        if (pause_state != 0 && ++paused_frames % 60 == 0)
            tap(SDLK_a);
        else if (pause_state == 0)
            play(script, player);
        pause_and_iconify(script);
        if (script.stop_at_level != 0 && game.level >= script.stop_at_level && game.countdown == 0
            && game.gravity_pending == 0)
            hold(SDLK_ESCAPE, true);
        run_frame();
    }
    for (bool &key : held)
        key = false;
    std::printf("%s (%s): level %d, score %d, time %d, %d paused frames\n", script.name, screen.c_str(), game.level, game.score,
                game.play_frames / 60, paused_frames);
    std::ifstream in(last_replay_path(), std::ios::binary);
    std::ofstream out(out_dir + script.name + ".rpl", std::ios::binary);
    out << in.rdbuf();
    return out ? 0 : 1;
}

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: record_games GAME_DIR/kolvane OUT_DIR/ NAME\n");
        return 2;
    }
    // A small window: the game is the same, and its frames cost far less to draw.
    std::ofstream(std::string(argv[1]).substr(0, std::string(argv[1]).rfind('/') + 1) + "window.dat") << "100 100\n";
    start_up(argv[1]);
    for (const Script &script : scripts) {
        if (std::strcmp(script.name, argv[3]) == 0)
            return record(script, argv[2]);
    }
    std::fprintf(stderr, "record_games: no game named %s\n", argv[3]);
    return 2;
}
