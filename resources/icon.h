// The game's icon for its window, painted by the build and compiled into the game.
#pragma once

struct SDL_Surface;

// The icon's PNG bytes, written by the build; game_icon_png_size is 0 in a build without media.
extern const unsigned char game_icon_png[];
extern const unsigned long game_icon_png_size;

// The icon as a surface with its alpha, or null when there is none; the caller frees it.
SDL_Surface *decode_game_icon();
