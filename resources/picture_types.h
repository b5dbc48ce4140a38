// A decoded picture's texels and sizes, and what a picture's header declares: the records the decoders share.
#pragma once

#include <cstdlib>
#include <memory>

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

// The least power of two at least n: a texture's side.
inline int power_of_two_at_least(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}
