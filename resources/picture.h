// Decoding the game's JPEG and PNG pictures, from the graphics pack or "media/", into RGBA pixels.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_RWops;

// Texels, bytes red, green, blue, alpha, freed by the allocator of the decoder that made them.
using Texels = std::unique_ptr<unsigned char[], void (*)(void *)>;

// A picture decoded for a texture whose sides are powers of two: the texels as GL is given them.
// On the desktop they are the whole texture's, the picture at the top-left and the rest zero; in
// the browser they are the picture's own rows, WebGL zeroing the rest of the texture.
struct Picture {
    Texels rgba{nullptr, std::free};  // null when the picture could not be read
    int texture_width;
    int texture_height;
    int width;                        // the picture's own size
    int height;
    bool opaque;                      // no alpha channel and no colour key: every texel of it opaque
};

enum class PictureFormat { unknown, jpeg, png };

// What a picture's header declares, read by its decoder's own library (libjpeg and libpng on the
// desktop, stb_image in the browser) as the decoder will read it, without decoding any pixels.
// format is unknown when the bytes are neither a JPEG nor a PNG, when the header cannot be read
// whole, or (on the desktop) when a PNG chunk runs past the end of the bytes.
struct PictureHeader {
    PictureFormat format;
    unsigned width;
    unsigned height;
};
PictureHeader read_picture_header(const unsigned char *bytes, std::size_t size);

// The least power of two at least n: a texture's side.
int power_of_two_at_least(int n);

// The decoders a picture goes to once its header has passed, on the desktop: SDL_image's JPEG and
// PNG readers. Set at start and never reset; tests put their own in to see which pictures reach one.
extern SDL_Surface *(*jpeg_decoder)(SDL_RWops *stream);
extern SDL_Surface *(*png_decoder)(SDL_RWops *stream);

// A picture whose header cannot be read, that is wider or taller than 4096, or whose texture
// padded to powers of two would be wider or taller than max_side (GL's limit), is refused from
// its header, before decoding.
Picture decode_picture(const std::string &folder, const std::string &name, int max_side);
