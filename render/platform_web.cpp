// The browser's edge of the window and GL: the canvas as the window, the page's full screen,
// no icon, filter or iconify of SDL's, and the GL emulation's clamp.
#include "render/platform.h"

#include <emscripten.h>

// The canvas keeps the game's picture size; the page scales it to the browser's window, and
// full screen is the page's own (the browser lets a page take it shortly after a key or click).
SDL_Surface *set_video_mode(int width, int height, int fullscreen)
{
    SDL_Surface *surface = SDL_SetVideoMode(width, height, 0, SDL_OPENGL);
    EM_ASM({ Module.kolvaneFullScreen($0); }, fullscreen);
    return surface;
}

// The page shows the game's icon.
void give_window_icon()
{
}

// The browser's SDL has no event filter; what it notes on the desktop (a window uncovered,
// resized by its frame) never happens to the canvas.
void filter_window_events(int (*)(const SDL_Event *))
{
}

// A page cannot minimise its browser; the game pauses all the same.
int iconify_platform_window()
{
    return 0;
}

// The GL emulation refuses GL_CLAMP; inside the texture both clamp to the edge texel alike.
void clamp_texture_edges()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The GL emulation does not answer the question (WebGL warns on the console at each one); it
// keeps the colour in its own state.
void read_current_colour(GLfloat colour[4])
{
    EM_ASM({ HEAPF32.set(GLImmediate.clientColor, $0 >> 2); }, colour);
}

// Nor does it answer this one: blending then stays on for every draw, which gives the same pixels.
bool gl_reports_blend_function()
{
    return false;
}

// WebGL has no perspective hint.
void hint_nicest_perspective()
{
}
