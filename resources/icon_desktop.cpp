// The game's icon for its window, painted by the build and compiled into the game.
#include "resources/icon.h"

#include <SDL.h>
#include <SDL_image.h>

SDL_Surface *decode_game_icon()
{
    if (game_icon_png_size == 0)
        return nullptr;
    SDL_RWops *stream = SDL_RWFromConstMem(game_icon_png, static_cast<int>(game_icon_png_size));
    if (!stream)
        return nullptr;
    SDL_Surface *icon = IMG_LoadPNG_RW(stream);
    SDL_RWclose(stream);
    return icon;
}
