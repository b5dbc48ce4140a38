// The desktop's edge of the resources: pictures read by libjpeg, libpng and SDL_image; SDL_mixer's Ogg music and device.
#include "resources/platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cstdio>  // before jpeglib.h, which uses FILE

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstring>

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

// A picture of width x height with its texels zeroed, their sides padded to powers of two; its
// texels are null when the memory cannot be had.
static Picture blank_picture(int width, int height)
{
    Picture picture{};
    picture.texture_width = power_of_two_at_least(width);
    picture.texture_height = power_of_two_at_least(height);
    picture.rgba.reset(static_cast<unsigned char *>(
        std::calloc(static_cast<std::size_t>(picture.texture_width) * picture.texture_height, 4)));
    picture.width = width;
    picture.height = height;
    return picture;
}

// The image blitted to the top-left of the picture's zeroed (transparent black) texels.
// Per-surface alpha is switched off first so that the blit copies the image's own alpha
// instead of blending with it; an image without alpha arrives fully opaque. The texels are
// left empty when SDL cannot make a surface over them.
static void pad_to_rgba(SDL_Surface *image, Picture &picture)
{
    // Bytes red, green, blue, alpha in memory on a little-endian machine.
    SDL_Surface *rgba = SDL_CreateRGBSurfaceFrom(picture.rgba.get(), picture.texture_width, picture.texture_height,
                                                 32, picture.texture_width * 4, 0x000000FF, 0x0000FF00, 0x00FF0000,
                                                 0xFF000000);
    if (!rgba) {
        picture.rgba.reset();
        return;
    }
    if (image->flags & SDL_SRCALPHA)
        SDL_SetAlpha(image, 0, image->format->alpha);
    SDL_Rect area = {0, 0, static_cast<Uint16>(image->w), static_cast<Uint16>(image->h)};
    SDL_Rect at = {0, 0, 0, 0};
    SDL_BlitSurface(image, &area, rgba, &at);
    SDL_FreeSurface(rgba);
}

Picture decode_fitting_picture(const std::vector<unsigned char> &bytes, const PictureHeader &header)
{
    SDL_RWops *stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface *image = header.format == PictureFormat::jpeg ? jpeg_decoder(stream) : png_decoder(stream);
    SDL_RWclose(stream);
    if (!image)
        return Picture{};
    Picture picture = blank_picture(image->w, image->h);
    if (picture.rgba)
        pad_to_rgba(image, picture);
    picture.opaque = image->format->Amask == 0 && (image->flags & SDL_SRCCOLORKEY) == 0;
    SDL_FreeSurface(image);
    return picture;
}

// The type is given rather than detected: detection leaks the stream on data shorter than its
// magic, and every music of the game is Ogg.
Mix_Music *open_ogg_music(SDL_RWops *stream)
{
    return Mix_LoadMUSType_RW(stream, MUS_OGG, 1);
}

void halt_all_channels()
{
    Mix_HaltChannel(-1);
}

bool play_looped_music(Mix_Music *music)
{
    return Mix_PlayMusic(music, -1) == 0;
}

void set_channel_volume(int channel, int volume)
{
    Mix_Volume(channel, volume);
}

int open_audio_device()
{
    return Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048);
}
