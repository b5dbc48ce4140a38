// The browser's edge of the resources: pictures read by stb_image (web/stb_image.c) or taken
// decoded from the page, the browser's decoding of Ogg music, and a mixer that exists only once
// its device is open.
#include "resources/platform.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#include <cstdlib>
#include <cstring>

#include "core/checksum.h"

// stb_image, built with the browser build (web/stb_image.c).
extern "C" {
int stbi_info_from_memory(const unsigned char *buffer, int length, int *x, int *y, int *components);
unsigned char *stbi_load_from_memory(const unsigned char *buffer, int length, int *x, int *y, int *components,
                                     int wanted_components);
void stbi_image_free(void *pixels);
}

// The format is told by the bytes' signature, the size by stb_image's reading of the header:
// the library that decodes the picture. A PNG's chunks are not walked: stb_image reads what
// the bytes hold and no more.
PictureHeader read_picture_header(const unsigned char *bytes, std::size_t size)
{
    static const unsigned char png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PictureFormat format = PictureFormat::unknown;
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        format = PictureFormat::jpeg;
    else if (size >= 8 && std::memcmp(bytes, png_signature, 8) == 0)
        format = PictureFormat::png;
    int width = 0;
    int height = 0;
    int components = 0;
    if (format == PictureFormat::unknown
        || !stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &components))
        return {};
    return {format, static_cast<unsigned>(width), static_cast<unsigned>(height)};
}

// The menu's pictures that the site's service worker decoded and the page read from its cache
// before the game started (web/index.html.in, web/sw.js.in), each known by its bytes' size and
// checksum, until the game takes them: how many are left, and the number of the one with these
// bytes (its width, height and component count then in sizes), -1 when none has them.
EM_JS(int, page_pictures_left, (), {
    return typeof kolvaneMenuPictures === 'undefined' ? 0 : kolvaneMenuPictures.decoded.length;
});

EM_JS(int, find_page_picture, (int size, std::uint32_t checksum, int *sizes), {
    var pictures = kolvaneMenuPictures.decoded;
    for (var i = 0; i < pictures.length; ++i) {
        if (pictures[i].size === size && pictures[i].checksum === checksum >>> 0) {
            HEAP32.set([pictures[i].width, pictures[i].height, pictures[i].components], sizes >> 2);
            return i;
        }
    }
    return -1;
});

// Copies the texels of the page's picture to at, and lets the page's copy go.
EM_JS(void, take_page_picture, (int number, unsigned char *at), {
    HEAPU8.set(kolvaneMenuPictures.decoded[number].texels, at);
    kolvaneMenuPictures.decoded.splice(number, 1);
});

// The page's texels of the picture, when it has them in the header's size; none otherwise.
static Picture page_picture(const std::vector<unsigned char> &bytes, const PictureHeader &header)
{
    if (page_pictures_left() == 0)
        return Picture{};
    int sizes[3] = {};
    const int number = find_page_picture(static_cast<int>(bytes.size()), fnv1a(bytes.data(), bytes.size()), sizes);
    if (number < 0 || sizes[0] != static_cast<int>(header.width) || sizes[1] != static_cast<int>(header.height))
        return Picture{};
    Texels texels(static_cast<unsigned char *>(std::malloc(static_cast<std::size_t>(header.width) * header.height * 4)),
                  std::free);
    if (!texels)
        return Picture{};
    take_page_picture(number, texels.get());
    return Picture{std::move(texels), power_of_two_at_least(sizes[0]), power_of_two_at_least(sizes[1]), sizes[0],
                   sizes[1], sizes[2] == 1 || sizes[2] == 3};
}

// Decoded by stb_image to RGBA, whose rows are the picture's texels as they are: the browser's SDL
// cannot blit a picture in GL mode, its own picture loader passes the pixels through a canvas
// that premultiplies them, and each surface it makes is a canvas of its own (a page's element,
// slow to make). Not padded: a browser touching fresh memory for the first time pays for every
// page of it, and the menu's picture padded is twice its size. The page has the menu's pictures
// decoded by the same stb_image built the same way (web/picture_decoder.c), so that their texels
// (copied once into the game's memory) are those the game would decode; the game decodes every
// other picture, and a menu's picture loaded again.
Picture decode_fitting_picture(const std::vector<unsigned char> &bytes, const PictureHeader &header)
{
    Picture taken = page_picture(bytes, header);
    if (taken.rgba)
        return taken;
    int width = 0;
    int height = 0;
    int components = 0;
    unsigned char *pixels
        = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &components, 4);
    if (!pixels)
        return Picture{};
    return Picture{Texels(pixels, stbi_image_free), power_of_two_at_least(width), power_of_two_at_least(height),
                   width, height, components == 1 || components == 3};
}

// The browser's mixer has no Ogg reader of its own; the browser decodes the bytes.
Mix_Music *open_ogg_music(SDL_RWops *stream)
{
    return Mix_LoadMUS_RW(stream);
}

static bool device_open = false;

void halt_all_channels()
{
    if (device_open)
        Mix_HaltChannel(-1);
}

// The browser's mixer has neither music nor channels before its device opens: it fails on
// playing or setting a volume then. Mended: it also threw on playing no music at all (a music
// the damaged sound pack did not give), which stopped the game; now there is just no music.
bool play_looped_music(Mix_Music *music)
{
    return device_open && music && Mix_PlayMusic(music, -1) == 0;
}

void set_channel_volume(int channel, int volume)
{
    if (device_open)
        Mix_Volume(channel, volume);
}

int open_audio_device()
{
    const int result = Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048);
    device_open = result == 0;
    return result;
}
