// The browser's names of the keys: SDL 1.2's own, since Emscripten's SDL names every key "unknown key".
#include "core/platform.h"

// The table goes by SDL 1.2's codes as numbers, not by the SDLK_ names: Emscripten's
// compatibility header gives some of those names other keys' codes. The names are SDL 1.2's
// (SDL_keyboard.c of libsdl1.2, LGPL-2.1-or-later).
constexpr int first_world_key = 160;
constexpr int last_world_key = 255;
constexpr int first_high_key = 256;

static const char *const high_key_names[] = {
    "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
    "[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals",
    "up", "down", "right", "left", "insert", "home", "end", "page up", "page down",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "f13", "f14", "f15",
    nullptr, nullptr, nullptr,
    "numlock", "caps lock", "scroll lock", "right shift", "left shift", "right ctrl", "left ctrl",
    "right alt", "left alt", "right meta", "left meta", "left super", "right super", "alt gr", "compose",
    "help", "print screen", "sys req", "break", "menu", "power", "euro", "undo"};
constexpr int high_key_count = sizeof high_key_names / sizeof high_key_names[0];

static const char *low_key_name(int key)
{
    switch (key) {
    case 8: return "backspace";
    case 9: return "tab";
    case 12: return "clear";
    case 13: return "return";
    case 19: return "pause";
    case 27: return "escape";
    case 32: return "space";
    case 127: return "delete";
    default: return nullptr;
    }
}

// A character key is named by its character: the printable ones SDL 1.2 has a key for.
static bool named_by_its_character(int key)
{
    return (key >= '!' && key <= '@' && key != '%') || (key >= '[' && key <= 'z');
}

std::string platform_key_name(SDLKey key)
{
    const int code = static_cast<int>(key);
    if (named_by_its_character(code))
        return std::string(1, static_cast<char>(code));
    if (code >= first_world_key && code <= last_world_key)
        return "world " + std::to_string(code - first_world_key);
    const char *name = code < first_high_key ? low_key_name(code)
                       : code < first_high_key + high_key_count ? high_key_names[code - first_high_key]
                                                                 : nullptr;
    return name ? name : "unknown key";
}
