// Plays the recorded games kept in tests/replays: the real game, started from its directory, driven by a scripted player through key events.
#include <SDL.h>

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
#include "screens/menu.h"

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
    {"long", 0, 150, false, 0, 0, 5},
    {"pause", 0, 40, false, 700, 1500, 2},
    {"game-over", 0, 0, true, 0, 0, 0},
    {"effects-off", 1, 40, false, 0, 0, 2},
};

static void push_key(Uint8 type, SDLKey key)
{
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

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

static int block_colour_after(int turns, int corner)
{
    return block.colours[(corner + turns) % 4];
}

// The place for the block: the turns (counter-clockwise) and column where most of its squares
// land on their own colour, with room left.
struct Plan {
    int turns;
    int column;
};

static Plan plan_for_figures()
{
    Plan best{0, 9};
    int best_value = -1;
    for (int turns = 0; turns < 4; ++turns) {
        for (int x = 0; x < well_columns - 1; ++x) {
            const int left = column_colour(x);
            const int right = column_colour(x + 1);
            const int matching = (block_colour_after(turns, 0) == left) + (block_colour_after(turns, 3) == left)
                                 + (block_colour_after(turns, 1) == right) + (block_colour_after(turns, 2) == right);
            const int room = std::min(empty_rows(x), empty_rows(x + 1));
            const int value = (room < 5 ? 0 : 1000) + matching * 100 + room;
            if (value > best_value) {
                best_value = value;
                best = Plan{turns, x};
            }
        }
    }
    return best;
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
    if (player.waited < script.drop_wait) {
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
    if (pause_state == 0 && frame == script.pause_at)
        tap(SDLK_p);
    hold(SDLK_BACKQUOTE, pause_state == 0 && frame == script.iconify_at);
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
    std::printf("%s: level %d, score %d, time %d, %d paused frames\n", script.name, game.level, game.score,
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
    start_up(argv[1]);
    for (const Script &script : scripts) {
        if (std::strcmp(script.name, argv[3]) == 0)
            return record(script, argv[2]);
    }
    std::fprintf(stderr, "record_games: no game named %s\n", argv[3]);
    return 2;
}
