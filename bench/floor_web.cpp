// The browser's floor page: the floors' scene on the game's canvas, made as the game makes it
// (its SDL video mode and the browser's GL emulation), drawn at every animation frame.
#include <SDL.h>
#include <emscripten.h>

#include "bench/floor_scene.h"

static void floor_frame()
{
    draw_floor_picture();
    SDL_GL_SwapBuffers();
}

int main()
{
    SDL_Init(SDL_INIT_VIDEO);
    SDL_SetVideoMode(800, 600, 0, SDL_OPENGL);
    set_floor_gl_state(800, 600);
    make_floor_picture();
    emscripten_set_main_loop(floor_frame, 0, 1);
    return 0;
}
