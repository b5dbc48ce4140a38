// The site's service worker's picture decoder (pictures.wasm): the game's own stb_image readers
// (stb_image.c, built with the same options), so that a picture it decodes has the texels the
// game would decode.
#include <stddef.h>

unsigned char *stbi_load_from_memory(const unsigned char *buffer, int length, int *x, int *y, int *components,
                                     int wanted_components);

// The size bytes at bytes decoded to RGBA, in memory from malloc that free releases; the picture's
// width, height and component count in sizes[0], sizes[1] and sizes[2]. Null when they are not a
// picture the readers take.
unsigned char *decode_texels(const unsigned char *bytes, int size, int *sizes)
{
    return stbi_load_from_memory(bytes, size, &sizes[0], &sizes[1], &sizes[2], 4);
}
