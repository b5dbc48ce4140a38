// Decoding the game's JPEG and PNG pictures, from the graphics pack or "media/", into RGBA pixels.
#pragma once

#include <string>

struct SDL_Surface;

// A picture at the top-left of a zeroed RGBA surface whose sides are powers of two.
struct Picture {
    SDL_Surface *pixels;  // null when the picture could not be read or allocated
    int width;            // the picture's own size
    int height;
    bool opaque;          // no alpha channel and no colour key: every texel of it opaque
};

// A picture wider or taller than max_side is refused from its header, before decoding.
Picture decode_picture(const std::string &folder, const std::string &name, int max_side);
void free_picture(Picture &picture);
