// The named scenes the benches put the real game into: the menu and its pages, the name entry, play, the worst case, the tutorial, scripted games.
#include "bench/scenes.h"

#include <SDL.h>

#include <cstdint>

#include "app/loop.h"
#include "bench/players.h"
#include "core/state.h"
#include "game/rules.h"
#include "render/particles.h"
#include "render/window.h"
#include "screens/game_screen.h"
#include "screens/menu.h"

static void (*keep_entered)() = nullptr;

// Nobody sits at the bench's window: it is taken as having mouse and keyboard focus, as a
// player's window would, so that the game does not pause itself.
static std::uint8_t focused()
{
    return SDL_APPACTIVE | SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS;
}

void start_game_in(const std::string &game_dir)
{
    start_up((game_dir + "kolvane").c_str());
    read_app_state = focused;
}

// Rows from first_row down to the bottom filled with the level's two colours in a
// checkerboard, which holds no 2 x 2 figure.
static void fill_well_from(int first_row)
{
    for (int x = 0; x < well_columns; ++x)
        for (int y = first_row; y < well_rows; ++y)
            board.cells[x][y] = (x + y) % 2;
}

static void keep_menu()
{
}

static void push_motion(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    SDL_PushEvent(&event);
}

// The pointer moves to a new place every frame, over the items and between them.
static void keep_pointer_moving()
{
    static int moves = 0;
    ++moves;
    push_motion(150 + moves * 37 % 500, 30 + moves * 23 % 400);
}

// The block never lands, so nothing is marked and the game never ends.
static void keep_play()
{
    if (block.row >= 5)
        block.row = 0;
}

// The block hangs over a full well: it lands in the frame and writes the checkerboard's own
// colours, so the well stays full and unmarked; the countdown shows and never runs out; every
// square shows the explosion animation; the 49 explosion effects start again together.
static void keep_worst()
{
    fill_well_from(0);
    block.column = 9;
    block.row = 5;
    block.split = 0;
    block.colours[0] = (9 + 5) % 2;
    block.colours[1] = (10 + 5) % 2;
    block.colours[2] = (10 + 6) % 2;
    block.colours[3] = (9 + 6) % 2;
    subscreen.clear();
    game.drop_counter = game.drop_interval;
    game.countdown = 599;
    for (auto &column : board.exploded)
        for (int &flag : column)
            flag = 1;
    if (game.explosion_frame > 30)
        game.explosion_frame = 0;
    bool all_free = true;
    for (int i = 1; i < explosion_slots; ++i)
        all_free = all_free && explosion_timers[i] == 0;
    if (!all_free)
        return;
    // One effect on every sixth square, spread over the well.
    for (int i = 1; i < explosion_slots; ++i) {
        const int cell = i * 6;
        spawn_explosion(static_cast<float>(cell % well_columns * 32 + 2), static_cast<float>(cell / well_columns * 32 + 86));
    }
}

// A menu page with the pointer still beside its items.
static void enter_menu_page(const std::string &page)
{
    subscreen = page;
    mouse_x = 300;
    mouse_y = 400;
    keep_entered = keep_menu;
}

bool enter_scene(const std::string &name)
{
    if (name == "menu") {
        enter_menu_page("main");
    } else if (name == "options" || name == "credits" || name == "highscore") {
        enter_menu_page(name);
    } else if (name == "menu-moving") {
        keep_entered = keep_pointer_moving;
    } else if (name == "name") {
        start_game("");
        game.score = 1 << 30;
        screen = "gameover";
        keep_entered = keep_menu;
    } else if (name == "heavy") {
        start_figure_games();
        keep_entered = keep_building_figures;
    } else if (name == "play") {
        start_game("");
        fill_well_from(8);
        keep_entered = keep_play;
    } else if (name == "worst") {
        start_game("");
        keep_entered = keep_worst;
    } else if (name == "tutorial") {
        start_game("tutorial");
        keep_entered = keep_menu;
    } else {
        return false;
    }
    return true;
}

void keep_scene()
{
    keep_entered();
}
