// The floor: the least a frame of this window can cost, one full-window textured quad per frame.
// It opens the window as the game does (same video mode) and draws the floors' scene every frame.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_support.h"
#include "bench/floor_scene.h"

static void open_floor_window()
{
    int width = 0;
    int height = 0;
    open_floor_video(width, height);
    set_floor_gl_state(width, height);
}

static void floor_frame()
{
    draw_floor_picture();
    SDL_GL_SwapBuffers();
}

static int usage()
{
    std::fprintf(stderr, "usage: bench_floor frames N | loop N | rss N | start-ups RUNS | start-up NS\n");
    return 2;
}

int main(int argc, char *argv[])
{
    if (argc != 3)
        return usage();
    const std::string mode = argv[1];
    const int count = std::atoi(argv[2]);
    if (mode == "start-ups") {
        measure_start_ups(count, {"start-up"});
        return 0;
    }
    open_floor_window();
    make_floor_picture();
    const Subject floor{keep_nothing, floor_frame};
    if (mode == "start-up") {
        floor_frame();
        report_start_up(std::atoll(argv[2]));
        std::_Exit(0);
    }
    if (mode == "frames") {
        measure_frames(floor, 60, count);
    } else if (mode == "loop") {
        start_floor_schedule();
        measure_loop(floor, wait_for_floor_frame, count);
    } else if (mode == "rss") {
        for (int i = 0; i < count; ++i)
            floor_frame();
        report_peak_rss();
    } else {
        return usage();
    }
    SDL_Quit();
    return 0;
}
