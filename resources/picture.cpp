// Decoding the game's JPEG and PNG pictures, from the graphics pack or "media/", into RGBA pixels.
#include "resources/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/files.h"
#include "resources/pack.h"

static unsigned read_big_endian(const std::vector<unsigned char> &bytes, std::size_t at, int count)
{
    unsigned value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[at + i];
    return value;
}

// True when the bytes are a PNG none of whose chunks reaches past the end of the bytes.
static bool png_chunks_fit(const std::vector<unsigned char> &bytes)
{
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const std::size_t length = read_big_endian(bytes, at, 4);
        if (length > bytes.size() - at - 12)
            return false;
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0)
            return true;
        at += 12 + length;
    }
    return false;
}

struct ImageSize {
    unsigned width = 0;
    unsigned height = 0;
};

// The size a PNG's header chunk declares (the chunks have been checked to fit), or 0 x 0
// when the bytes are too short to hold one.
static ImageSize png_size(const std::vector<unsigned char> &bytes)
{
    if (bytes.size() < 24)
        return {};
    return {read_big_endian(bytes, 16, 4), read_big_endian(bytes, 20, 4)};
}

// The size in a JPEG's start-of-frame segment, or 0 x 0 when the header ends without one.
// Bytes between segments are skipped to the next 0xFF, as the decoder does.
static ImageSize jpeg_size(const std::vector<unsigned char> &bytes)
{
    std::size_t at = 2;
    while (at + 9 <= bytes.size()) {
        const unsigned marker = bytes[at + 1];
        if (bytes[at] != 0xFF || marker == 0xFF || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 1;  // stray byte, fill byte, or a marker without a segment
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)  // the image ends or its data starts
            return {};
        const bool start_of_frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4
            && marker != 0xC8 && marker != 0xCC;
        if (start_of_frame)
            return {read_big_endian(bytes, at + 7, 2), read_big_endian(bytes, at + 5, 2)};
        at += 2 + read_big_endian(bytes, at + 2, 2);
    }
    return {};
}

static bool fits(ImageSize size, int max_side)
{
    return max_side > 0 && size.width <= static_cast<unsigned>(max_side)
        && size.height <= static_cast<unsigned>(max_side);
}

// Mended: only JPEG and PNG are decoded, and a PNG only when its chunks lie inside the bytes.
// SDL_image's PNG reader ignores a short read, so a chunk claiming more bytes than the file
// holds made libpng read the same stale chunk header for ever and the game hung at start-up;
// the other decoders SDL_image would pick from the content are not needed by the game.
// An image larger than GL takes is refused from its header, before the decoder allocates
// its surface from the size the header claims.
static SDL_Surface *decode_bytes(const std::vector<unsigned char> &bytes, int max_side)
{
    if (bytes.empty() || bytes.size() > INT_MAX)
        return nullptr;
    SDL_RWops *stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface *image = nullptr;
    if (IMG_isJPG(stream)) {
        if (fits(jpeg_size(bytes), max_side))
            image = IMG_LoadJPG_RW(stream);
    } else if (IMG_isPNG(stream) && png_chunks_fit(bytes) && fits(png_size(bytes), max_side)) {
        image = IMG_LoadPNG_RW(stream);
    }
    SDL_RWclose(stream);
    return image;
}

static std::vector<unsigned char> read_loose_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A pack with entries answers every name; the loose file is used only when the pack is empty.
static SDL_Surface *decode_image(const std::string &folder, const std::string &name, int max_side)
{
    if (gfx_pack.entry_count == 0)
        return decode_bytes(read_loose_file(program_dir + folder + name), max_side);
    return decode_bytes(read_pack_entry(gfx_pack, find_pack_entry(gfx_pack, name)), max_side);
}

static int power_of_two_at_least(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// The image at the top-left of a zeroed (transparent black) RGBA surface of the given size.
// Per-surface alpha is switched off first so that the blit copies the image's own alpha
// instead of blending with it; an image without alpha arrives fully opaque.
static SDL_Surface *pad_to_rgba(SDL_Surface *image, int texture_width, int texture_height)
{
    // Bytes red, green, blue, alpha in memory on a little-endian machine.
    SDL_Surface *rgba = SDL_CreateRGBSurface(SDL_SWSURFACE, texture_width, texture_height, 32,
                                             0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    if (!rgba)
        return nullptr;
    if (image->flags & SDL_SRCALPHA)
        SDL_SetAlpha(image, 0, image->format->alpha);
    SDL_Rect area = {0, 0, static_cast<Uint16>(image->w), static_cast<Uint16>(image->h)};
    SDL_Rect at = {0, 0, 0, 0};
    SDL_BlitSurface(image, &area, rgba, &at);
    return rgba;
}

Picture decode_picture(const std::string &folder, const std::string &name, int max_side)
{
    Picture picture{};
    SDL_Surface *image = decode_image(folder, name, max_side);
    if (!image)
        return picture;
    picture.pixels = pad_to_rgba(image, power_of_two_at_least(image->w), power_of_two_at_least(image->h));
    picture.width = image->w;
    picture.height = image->h;
    picture.opaque = image->format->Amask == 0 && (image->flags & SDL_SRCCOLORKEY) == 0;
    SDL_FreeSurface(image);
    return picture;
}

void free_picture(Picture &picture)
{
    if (picture.pixels)
        SDL_FreeSurface(picture.pixels);
    picture.pixels = nullptr;
}
