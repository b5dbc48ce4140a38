// The desktop's edge of the window: SDL 1.2's video modes, icon, event filter and iconify.
#include "render/platform.h"

#include "resources/icon.h"

static Uint32 video_flags(int fullscreen)
{
    const Uint32 windowed = SDL_HWSURFACE | SDL_OPENGL | SDL_ASYNCBLIT;
    return fullscreen ? windowed | SDL_FULLSCREEN : windowed | SDL_RESIZABLE;
}

SDL_Surface *set_video_mode(int width, int height, int fullscreen)
{
    return SDL_SetVideoMode(width, height, 0, video_flags(fullscreen));
}

void give_window_icon()
{
    SDL_Surface *icon = decode_game_icon();
    if (!icon)
        return;
    SDL_WM_SetIcon(icon, nullptr);
    SDL_FreeSurface(icon);
}

void filter_window_events(int (*filter)(const SDL_Event *event))
{
    SDL_SetEventFilter(filter);
}

int iconify_platform_window()
{
    return SDL_WM_IconifyWindow();
}
