// The browser's edge of the window: the canvas as the window, the page's full screen, and no icon,
// filter or iconify of SDL's.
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
