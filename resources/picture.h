// Decoding the game's JPEG and PNG pictures, from the graphics pack or "media/", into RGBA pixels.
#pragma once

#include <cstddef>
#include <string>

#include "resources/picture_types.h"

struct SDL_Surface;
struct SDL_RWops;

PictureHeader read_picture_header(const unsigned char *bytes, std::size_t size);

// The decoders a picture goes to once its header has passed, on the desktop: SDL_image's JPEG and
// PNG readers. Set at start and never reset; tests put their own in to see which pictures reach one.
extern SDL_Surface *(*jpeg_decoder)(SDL_RWops *stream);
extern SDL_Surface *(*png_decoder)(SDL_RWops *stream);

// A picture whose header cannot be read, that is wider or taller than 4096, or whose texture
// padded to powers of two would be wider or taller than max_side (GL's limit), is refused from
// its header, before decoding.
Picture decode_picture(const std::string &folder, const std::string &name, int max_side);
