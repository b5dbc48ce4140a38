// The floor: the least a frame of this window can cost, one full-window textured quad per frame.
// It opens the window as the game does (same video mode, the GL state of apply_gl_state and
// the drawing state of the asset catalogue) and draws an 800 x 600 picture padded to a
// 1024 x 1024 texture with linear filtering, as the game's backgrounds are, every frame.
#include <SDL.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "render/sprite.h"

static Sprite picture;

static void open_floor_window()
{
    int width = 0;
    int height = 0;
    open_floor_video(width, height);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClearDepth(1.0);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glDepthFunc(GL_ALWAYS);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 800.0 / 600.0, 0.1f, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 1);
}

// An opaque gradient, so that every pixel differs from its neighbours.
static void make_picture()
{
    const int size = 1024;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t *p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x + y);
            p[3] = 255;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    picture.image_width = 800;
    picture.image_height = 600;
    picture.texture_width = size;
    picture.texture_height = size;
    picture.texture = texture;
    sprite_reset(picture);
}

static void floor_frame()
{
    sprite_draw(picture, false);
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
    make_picture();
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
