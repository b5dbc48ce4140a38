// The game's bench: frame cost, schedule, CPU share, start-up and peak memory of the real screens.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_support.h"
#include "bench/players.h"
#include "bench/scenes.h"
#include "app/loop.h"
#include "core/state.h"

static void run_real_frame()
{
    run_frame();
}

// The loop's own wait; returns the tick at which the frame after it is due.
static std::uint32_t wait_as_the_loop_does()
{
    const std::uint32_t due = next_frame_ticks;
    wait_for_next_frame();
    return due;
}

static int usage()
{
    std::fprintf(stderr,
                 "usage: kolvane_bench GAME_DIR frames SCENE WARM_UP N | loop SCENE N [WARM_UP] | soak GAMES"
                 " | start-ups RUNS | start-up NS\n"
                 "scenes: menu, options, credits, highscore, menu-moving, name, play, worst, tutorial, heavy;"
                 " GAME_DIR ends with '/'\n");
    return 2;
}

int main(int argc, char *argv[])
{
    if (argc < 4)
        return usage();
    const std::string game_dir = argv[1];
    const std::string mode = argv[2];
    if (mode == "start-ups") {
        measure_start_ups(std::atoi(argv[3]), {game_dir, "start-up"});
        return 0;
    }
    start_game_in(game_dir);
    if (mode == "start-up") {
        run_frame();
        report_start_up(std::atoll(argv[3]));
        std::_Exit(0);
    }
    const Subject game{keep_scene, run_real_frame};
    if (mode == "frames" && argc == 6 && enter_scene(argv[3])) {
        measure_frames(game, std::atoi(argv[4]), std::atoi(argv[5]));
    } else if (mode == "loop" && (argc == 5 || argc == 6) && enter_scene(argv[3])) {
        // A still page is measured once drawn: its first frames, which draw the whole picture
        // into both buffers, are run first when a warm-up is given.
        if (argc == 6)
            warm_up(game, std::atoi(argv[5]));
        // The schedule starts as start-up starts it: the first frame due 16 ms from now.
        next_frame_ticks = SDL_GetTicks() + frame_ms;
        measure_loop(game, wait_as_the_loop_does, std::atoi(argv[4]));
        report_figure_games();
    } else if (mode == "soak") {
        play_games(std::atoi(argv[3]));
        report_peak_rss();
    } else {
        return usage();
    }
    SDL_Quit();
    return 0;
}
