// stb_image as the browser build compiles it: only the JPEG and PNG readers the game's pictures need.
//
// The browser compiles each WebAssembly function at its first call, and the first picture is
// decoded before the menu's first frame. Emscripten's own build of stb_image has every format's
// reader inlined into one function of about 40 KB, whose compilation alone took 30 ms of that
// wait; here only the two formats are built, and their readers are not inlined into one another,
// so that the first JPEG compiles the JPEG reader's functions only.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
