// Decoding the game's JPEG and PNG pictures, from the graphics pack or "media/", into RGBA pixels.
#include "resources/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>  // before jpeglib.h, which uses FILE

#include <jpeglib.h>
#include <png.h>

#include <climits>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "core/files.h"
#include "core/read_file.h"
#include "resources/pack.h"

SDL_Surface *(*jpeg_decoder)(SDL_RWops *stream) = IMG_LoadJPG_RW;
SDL_Surface *(*png_decoder)(SDL_RWops *stream) = IMG_LoadPNG_RW;

// libjpeg's errors leave through a jump instead of ending the process; its warnings (a file
// that ends early reads as the end-of-image marker, as in SDL_image) are not printed.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

static void leave_jpeg(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors *>(info->err)->escape, 1);
}

static void quiet_jpeg(j_common_ptr)
{
}

// Reads the markers up to the start of the image data. SDL_image's source gives libjpeg the
// same bytes as the memory source: the file, then end-of-image markers for ever.
static bool read_jpeg_header(jpeg_decompress_struct &info, JpegErrors &errors, const unsigned char *bytes,
                             std::size_t size)
{
    if (setjmp(errors.escape) != 0)
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    return jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
}

static PictureHeader jpeg_header(const unsigned char *bytes, std::size_t size)
{
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = leave_jpeg;
    errors.manager.output_message = quiet_jpeg;
    PictureHeader header{};
    if (read_jpeg_header(info, errors, bytes, size))
        header = {PictureFormat::jpeg, info.image_width, info.image_height};
    jpeg_destroy_decompress(&info);
    return header;
}

struct PngInput {
    const unsigned char *bytes;
    std::size_t size;
    std::size_t at;
};

// A read past the end of the bytes is an error, not a short read.
static void read_png_bytes(png_structp png, png_bytep out, png_size_t count)
{
    PngInput &input = *static_cast<PngInput *>(png_get_io_ptr(png));
    if (count > input.size - input.at)
        png_error(png, "the picture ends early");
    std::memcpy(out, input.bytes + input.at, count);
    input.at += count;
}

static void leave_png(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

static void quiet_png(png_structp, png_const_charp)
{
}

// Reads the chunks up to the first image data chunk, as SDL_image does before it allocates.
static bool read_png_header(png_structp png, png_infop info, PngInput &input)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_read_fn(png, &input, read_png_bytes);
    png_read_info(png, info);
    return true;
}

static PictureHeader png_header(const unsigned char *bytes, std::size_t size)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, leave_png, quiet_png);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    PngInput input{bytes, size, 0};
    PictureHeader header{};
    if (info && read_png_header(png, info, input))
        header = {PictureFormat::png, png_get_image_width(png, info), png_get_image_height(png, info)};
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return header;
}

static unsigned read_big_endian(const unsigned char *bytes)
{
    return static_cast<unsigned>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

// True when none of a PNG's chunks reaches past the end of the bytes, up to its end chunk.
// A hand walk kept on purpose, because a PNG's chunks follow one another by their lengths
// alone, as libpng reads them, and libpng trusts a length too far: it allocates a chunk's
// declared length before reading it (up to 2 GB for a file of a few bytes), and SDL_image's
// reader, which decodes the pixels after the header, ignores a short read, so a chunk
// claiming more bytes than the file holds made libpng read the same stale chunk header for
// ever (the game hung at start-up).
static bool png_chunks_fit(const unsigned char *bytes, std::size_t size)
{
    std::size_t at = 8;
    while (at + 12 <= size) {
        const std::size_t length = read_big_endian(bytes + at);
        if (length > size - at - 12)
            return false;
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0)
            return true;
        at += 12 + length;
    }
    return false;
}

PictureHeader read_picture_header(const unsigned char *bytes, std::size_t size)
{
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        return jpeg_header(bytes, size);
    if (size >= 8 && png_sig_cmp(bytes, 0, 8) == 0 && png_chunks_fit(bytes, size))
        return png_header(bytes, size);
    return {};
}

// Twice the widest texture the game ships: the font sheets, 1945 pixels wide, 2048 padded.
constexpr unsigned largest_picture_side = 4096;

static int power_of_two_at_least(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// Mended: a side was held against GL's limit alone, and without the padding to a power of two,
// so a JPEG of a few hundred bytes declaring 16383 x 16383 was decoded whole (seconds and more
// than a gigabyte) and only then refused, and one of 8192 x 8192 was taken. Now a side may not
// pass 4096, nor its padded texture GL's limit, and that is settled before any decoding.
static bool side_fits(unsigned side, int max_side)
{
    return side <= largest_picture_side && power_of_two_at_least(static_cast<int>(side)) <= max_side;
}

static bool fits(const PictureHeader &header, int max_side)
{
    return header.format != PictureFormat::unknown && side_fits(header.width, max_side)
        && side_fits(header.height, max_side);
}

// Mended: a picture reaches its decoder only when its decoder's own library has read its
// size from the header and the size fits; the hand-written JPEG walk read a JPEG without a
// frame header as 0 x 0 and stepped through the markers differently from libjpeg, so a
// picture could pass it and make the decoder allocate a surface of billions of bytes. Only
// JPEG and PNG are decoded (the other formats SDL_image knows are not needed by the game),
// and a PNG only when its chunks lie inside the bytes (read_picture_header).
static SDL_Surface *decode_bytes(const std::vector<unsigned char> &bytes, int max_side)
{
    if (bytes.empty() || bytes.size() > INT_MAX)
        return nullptr;
    const PictureHeader header = read_picture_header(bytes.data(), bytes.size());
    if (!fits(header, max_side))
        return nullptr;
    SDL_RWops *stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface *image = header.format == PictureFormat::jpeg ? jpeg_decoder(stream) : png_decoder(stream);
    SDL_RWclose(stream);
    return image;
}

// A loose picture is read as long as the file really is; one that is not a regular file (a
// pipe, a device such as /dev/zero, a folder) gives nothing.
static std::vector<unsigned char> read_loose_file(const std::string &path)
{
    return read_file(path, std::numeric_limits<std::size_t>::max()).value_or(std::vector<unsigned char>());
}

// A pack with entries answers every name; the loose file is used only when the pack is empty.
static SDL_Surface *decode_image(const std::string &folder, const std::string &name, int max_side)
{
    if (gfx_pack.entry_count == 0)
        return decode_bytes(read_loose_file(program_dir + folder + name), max_side);
    return decode_bytes(read_pack_entry(gfx_pack, find_pack_entry(gfx_pack, name)), max_side);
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
