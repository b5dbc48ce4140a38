// The real game soaked: start-up on a copy of the game directory, then the frame loop without its
// wait, driven by random players through the menus, many games, the tutorial, pauses, option
// toggles (full screen too) and name entries. Live particles stay bounded and memory stays flat.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "core/files.h"
#include "core/input.h"
#include "app/loop.h"
#include "core/state.h"
#include "render/window.h"
#include "render/font.h"
#include "render/particles.h"
#include "render/assets.h"
#include "tests/support/test_support.h"

// Under ASan the quarantine of freed memory would count as growth; a small one keeps use-after-free
// detection for recent frees and lets the process size settle.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=16";
}

#if defined(__SANITIZE_ADDRESS__)
constexpr int default_frames = 100000;
#else
constexpr int default_frames = 20000;  // the quick run; the sanitizer build soaks five times longer
#endif

// KOLVANE_SOAK_FRAMES=n runs another length by hand.
static int soak_frames()
{
    const char *frames = std::getenv("KOLVANE_SOAK_FRAMES");
    return frames ? std::atoi(frames) : default_frames;
}

// Allowed growth of the process after the warm-up games, besides the pictures a new window reloads.
constexpr long growth_allowance_kb = 12 * 1024;
constexpr int warm_up_games = 3;

static std::uint8_t focused()
{
    return SDL_APPACTIVE | SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS;
}

static long resident_kb()
{
    long pages = 0, resident = 0;
    if (std::FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

static int queued_events()
{
    return events_waiting();
}

static void push(SDL_Event event)
{
    SDL_PushEvent(&event);
}

static void post_key(Uint8 type, SDLKey key)
{
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    push(event);
}

// A press and its release, as a quick tap gives them.
static void tap_key(SDLKey key)
{
    post_key(SDL_KEYDOWN, key);
    post_key(SDL_KEYUP, key);
}

// What the soak has been through, to show that the random players reached every screen.
struct Visits {
    int games = 0;
    int tutorials = 0;
    int game_overs = 0;
    int names = 0;
    int pauses = 0;
    int option_toggles = 0;
    int fullscreen_toggles = 0;
    int pages = 0;
};

class Soak : public ::testing::Test {
protected:
    TempDir dir;
    std::mt19937 random{20240611};
    Visits visits;
    int idle = 0;            // frames the player waits before the next menu action
    bool click_next = false;  // the pointer is on an item: click it in the next frame
    int menu_actions = 0;
    int option_clicks_here = 0;
    std::string last_screen;
    int max_live = 0;
    bool held[SDLK_LAST] = {};  // the player's keys: a press or release is posted on a change

    void set_key(SDLKey key, bool down)
    {
        if (held[key] != down)
            post_key(down ? SDL_KEYDOWN : SDL_KEYUP, key);
        held[key] = down;
    }

    void release_all()
    {
        for (int key = 0; key < SDLK_LAST; ++key)
            set_key(static_cast<SDLKey>(key), false);
    }

    int chance(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    void SetUp() override
    {
        std::filesystem::copy(GAME_DIR, dir.path, std::filesystem::copy_options::recursive
                                                       | std::filesystem::copy_options::overwrite_existing);
        write_file(dir.path + "opt.dat", "0\n0\n0\n0\n");
        // Every entry scores -1, so the first games end with a name entry.
        std::string table;
        for (int i = 0; i < 10; ++i)
            table += "soak 1 1 -1\n";
        write_file(dir.path + "dex.dll", table);
        start_up((dir.path + "kolvane").c_str());
        keep_gl_driver_loaded();
        read_app_state = focused;
    }

    // The game ends this way too: the mixer's thread, which streams the music from pack bytes held
    // by a global track, stops before the globals are destroyed.
    void TearDown() override { SDL_Quit(); }

    void move_and_click(int x, int y)
    {
        push(pointer_motion(x, y));
        click_next = true;
    }

    // The menu item text centred on 400 at y, at full scale.
    void click_item(float y) { move_and_click(400, static_cast<int>(y) + 15); }

    // The value after an option label drawn at x = 220.
    void click_option(const char *label, float y)
    {
        bobcat36.scale_x = bobcat36.scale_y = 1;
        move_and_click(220 + text_width(bobcat36, label) + 8, static_cast<int>(y) + 15);
    }

    // The main page's items in turn, games most often: new game, tutorial, options, high score,
    // credits are at y = 40, 100, 160, 220, 280.
    void main_menu_action()
    {
        static const int rotation[] = {40, 160, 40, 100, 40, 220, 160, 40, 280, 40};
        const int y = rotation[menu_actions++ % 10];
        click_item(static_cast<float>(y));
        visits.games += y == 40;
        visits.tutorials += y == 100;
    }

    void options_action()
    {
        struct Row {
            const char *label;
            float y;
        };
        static const Row rows[] = {{"fullscreen: ", 70}, {"music: ", 140}, {"sound effects: ", 210},
                                   {"graphics effects: ", 280}};
        // One to three switches in turn, then "back"; full screen is every fourth switch.
        if (option_clicks_here < 1 + chance(3)) {
            const int row = visits.option_toggles % 4;
            click_option(rows[row].label, rows[row].y);
            ++visits.option_toggles;
            ++option_clicks_here;
            visits.fullscreen_toggles += row == 0;
        } else {
            click_item(370);
            option_clicks_here = 0;
        }
    }

    void menu_frame()
    {
        release_all();
        if (click_next) {
            SDL_Event event{};
            event.type = SDL_MOUSEBUTTONDOWN;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = SDL_PRESSED;
            push(event);
            click_next = false;
            idle = 5 + chance(30);
            return;
        }
        if (idle > 0) {
            --idle;
            return;
        }
        if (subscreen == "main") {
            main_menu_action();
        } else if (subscreen == "options") {
            options_action();
        } else {
            set_key(SDLK_a, true);  // any key leaves the credits and the high scores
            ++visits.pages;
            idle = 5;
        }
    }

    void game_frame()
    {
        if (pause_state == 1 && chance(20) == 0) {
            post_key(SDL_KEYUP, SDLK_p);
            tap_key(SDLK_a);
        }
        set_key(SDLK_p, false);
        if (chance(8) == 0) {
            set_key(SDLK_LEFT, chance(3) == 0);
            set_key(SDLK_RIGHT, chance(3) == 0);
            set_key(SDLK_SPACE, chance(3) == 0);
        }
        if (chance(12) == 0)
            tap_key(chance(2) ? SDLK_UP : SDLK_DOWN);
        if (chance(1500) == 0) {
            set_key(SDLK_p, true);
            ++visits.pauses;
        }
        if (chance(30000) == 0)
            set_key(SDLK_ESCAPE, true);
    }

    void game_over_frame()
    {
        release_all();
        if (queued_events() > 0)
            return;
        if (chance(6) == 0) {
            post_key(SDL_KEYUP, SDLK_RETURN);
            ++visits.names;
        } else {
            post_key(SDL_KEYUP, static_cast<SDLKey>(SDLK_a + chance(26)));
        }
    }

    void drive()
    {
        if (screen == "intro")
            menu_frame();
        else if (screen == "game")
            game_frame();
        else if (screen == "gameover")
            game_over_frame();
        else
            release_all();
    }

    int live_particles()
    {
        int total = stars_effect.live_count;
        for (const ParticleEffect &effect : explosion_pool)
            total += effect.live_count;
        return total;
    }
};

TEST_F(Soak, ScreensRunForThousandsOfFramesWithBoundedParticlesAndFlatMemory)
{
    long baseline_kb = 0;
    int reloads_at_baseline = 0;
    long reload_cost_kb = 0;
    int reloads = 0;
    const int frames = soak_frames();
    for (int frame = 0; frame < frames && running; ++frame) {
        drive();
        const int fullscreen_before = window_state.fullscreen;
        const long before_kb = resident_kb();
        run_frame();
        if (window_state.fullscreen != fullscreen_before) {
            ++reloads;
            reload_cost_kb = std::max(reload_cost_kb, resident_kb() - before_kb);
        }
        if (last_screen == "gameover" && screen != "gameover") {
            ++visits.game_overs;
            if (visits.game_overs == warm_up_games) {
                baseline_kb = resident_kb();
                reloads_at_baseline = reloads;
            }
        }
        last_screen = screen;
        const int live = live_particles();
        max_live = std::max(max_live, live);
        ASSERT_LE(live, max_live_particles * explosion_slots) << "frame " << frame;
        if (frame % 10000 == 0) {
            std::printf("frame %d: %d game overs, %ld kB resident\n", frame, visits.game_overs, resident_kb());
            std::fflush(stdout);
        }
    }
    ASSERT_TRUE(running) << "a player's key ended the program";
    const long growth_kb = resident_kb() - baseline_kb;
    const long allowed_kb = growth_allowance_kb + (reloads - reloads_at_baseline) * reload_cost_kb;
    std::printf("games %d, tutorials %d, game overs %d, names %d, pauses %d, option toggles %d "
                "(full screen %d), pages %d; most live particles %d; growth %ld kB of %ld kB allowed\n",
                visits.games, visits.tutorials, visits.game_overs, visits.names, visits.pauses,
                visits.option_toggles, visits.fullscreen_toggles, visits.pages, max_live, growth_kb,
                allowed_kb);
    EXPECT_GE(visits.game_overs, warm_up_games + 2);
    EXPECT_GT(visits.tutorials, 0);
    EXPECT_GT(visits.names, 0);
    EXPECT_GT(visits.pauses, 0);
    EXPECT_GT(visits.fullscreen_toggles, 0);
    EXPECT_GT(max_live, 0) << "no particle was ever alive: effects were not on";
    ASSERT_GT(baseline_kb, 0);
    EXPECT_LE(growth_kb, allowed_kb);
}
