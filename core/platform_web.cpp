// The browser's edge below the screens: its key codes turned into SDL 1.2's, its auto-repeat
// dropped, the keyboard's state by SDL 1.2's codes.
#include "core/platform.h"

#include <emscripten.h>

#include <cstring>

// Emscripten's SDL gives a key without a character its scan code with bit 10 set.
constexpr int scan_code_bit = 1 << 10;

struct KeyPair {
    int browser;
    int game;
};

static const KeyPair named_keys[] = {
    {SDL_SCANCODE_UP | scan_code_bit, SDLK_UP}, {SDL_SCANCODE_DOWN | scan_code_bit, SDLK_DOWN},
    {SDL_SCANCODE_RIGHT | scan_code_bit, SDLK_RIGHT}, {SDL_SCANCODE_LEFT | scan_code_bit, SDLK_LEFT},
    {SDL_SCANCODE_INSERT | scan_code_bit, SDLK_INSERT}, {SDL_SCANCODE_HOME | scan_code_bit, SDLK_HOME},
    {SDL_SCANCODE_END | scan_code_bit, SDLK_END}, {SDL_SCANCODE_PAGEUP | scan_code_bit, SDLK_PAGEUP},
    {SDL_SCANCODE_PAGEDOWN | scan_code_bit, SDLK_PAGEDOWN},
    {SDL_SCANCODE_KP_0 | scan_code_bit, SDLK_KP0}, {SDL_SCANCODE_KP_1 | scan_code_bit, SDLK_KP1},
    {SDL_SCANCODE_KP_2 | scan_code_bit, SDLK_KP2}, {SDL_SCANCODE_KP_3 | scan_code_bit, SDLK_KP3},
    {SDL_SCANCODE_KP_4 | scan_code_bit, SDLK_KP4}, {SDL_SCANCODE_KP_5 | scan_code_bit, SDLK_KP5},
    {SDL_SCANCODE_KP_6 | scan_code_bit, SDLK_KP6}, {SDL_SCANCODE_KP_7 | scan_code_bit, SDLK_KP7},
    {SDL_SCANCODE_KP_8 | scan_code_bit, SDLK_KP8}, {SDL_SCANCODE_KP_9 | scan_code_bit, SDLK_KP9},
    {SDL_SCANCODE_KP_PERIOD | scan_code_bit, SDLK_KP_PERIOD},
    {SDL_SCANCODE_KP_DIVIDE | scan_code_bit, SDLK_KP_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY | scan_code_bit, SDLK_KP_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS | scan_code_bit, SDLK_KP_MINUS}, {SDL_SCANCODE_KP_PLUS | scan_code_bit, SDLK_KP_PLUS},
    {SDL_SCANCODE_NUMLOCKCLEAR | scan_code_bit, SDLK_NUMLOCK},
    {SDL_SCANCODE_CAPSLOCK | scan_code_bit, SDLK_CAPSLOCK},
    {SDL_SCANCODE_LSHIFT | scan_code_bit, SDLK_LSHIFT}, {SDL_SCANCODE_RSHIFT | scan_code_bit, SDLK_RSHIFT},
    {SDL_SCANCODE_LCTRL | scan_code_bit, SDLK_LCTRL}, {SDL_SCANCODE_RCTRL | scan_code_bit, SDLK_RCTRL},
    {SDL_SCANCODE_LALT | scan_code_bit, SDLK_LALT}, {SDL_SCANCODE_RALT | scan_code_bit, SDLK_RALT},
    {SDL_SCANCODE_LGUI | scan_code_bit, SDLK_LSUPER}, {SDL_SCANCODE_RGUI | scan_code_bit, SDLK_RSUPER},
    {SDL_SCANCODE_APPLICATION | scan_code_bit, SDLK_MENU},
    {SDL_SCANCODE_F1 | scan_code_bit, SDLK_F1}, {SDL_SCANCODE_F2 | scan_code_bit, SDLK_F2},
    {SDL_SCANCODE_F3 | scan_code_bit, SDLK_F3}, {SDL_SCANCODE_F4 | scan_code_bit, SDLK_F4},
    {SDL_SCANCODE_F5 | scan_code_bit, SDLK_F5}, {SDL_SCANCODE_F6 | scan_code_bit, SDLK_F6},
    {SDL_SCANCODE_F7 | scan_code_bit, SDLK_F7}, {SDL_SCANCODE_F8 | scan_code_bit, SDLK_F8},
    {SDL_SCANCODE_F9 | scan_code_bit, SDLK_F9}, {SDL_SCANCODE_F10 | scan_code_bit, SDLK_F10},
    {SDL_SCANCODE_F11 | scan_code_bit, SDLK_F11}, {SDL_SCANCODE_F12 | scan_code_bit, SDLK_F12},
    {SDL_SCANCODE_F13 | scan_code_bit, SDLK_F13}, {SDL_SCANCODE_F14 | scan_code_bit, SDLK_F14},
    {SDL_SCANCODE_F15 | scan_code_bit, SDLK_F15},
    {316, SDLK_PRINT},
    // The browser's codes of keys that Emscripten's table leaves untranslated.
    {186, SDLK_SEMICOLON}, {187, SDLK_EQUALS}, {189, SDLK_MINUS},
};

// The game's code of a browser key: a character's code is the same in both; others from the
// table, SDLK_UNKNOWN when the game has no such key.
static int game_key(int browser_key)
{
    if (browser_key >= 0 && browser_key < 128)
        return browser_key;
    for (const KeyPair &pair : named_keys)
        if (pair.browser == browser_key)
            return pair.game;
    return SDLK_UNKNOWN;
}

// Each key by the game's code as its events left it, so that the browser's auto-repeat
// (further presses of a held key) is dropped at the edge, as SDL 1.2 sends none.
static Uint8 held[SDLK_LAST];

bool take_platform_key(SDL_Event &event)
{
    const int key = game_key(event.key.keysym.sym);
    event.key.keysym.sym = static_cast<SDL_Keycode>(key);
    const bool down = event.type == SDL_KEYDOWN;
    if (key <= SDLK_UNKNOWN || key >= SDLK_LAST)
        return true;
    if (down && held[key])
        return false;
    held[key] = down;
    return true;
}

// The browser's standard pad mapping gives the D-pad as buttons 12 to 15 (up, down, left,
// right); the input layer takes a D-pad as hat 0, as SDL 1.2 reports most pads'.
constexpr int first_dpad_button = 12;
static const Uint8 dpad_hat_bits[4] = {SDL_HAT_UP, SDL_HAT_DOWN, SDL_HAT_LEFT, SDL_HAT_RIGHT};
static Uint8 dpad_held = SDL_HAT_CENTERED;

void take_platform_pad(SDL_Event &event)
{
    const bool button = event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP;
    if (!button || event.jbutton.button < first_dpad_button || event.jbutton.button >= first_dpad_button + 4)
        return;
    const Uint8 bit = dpad_hat_bits[event.jbutton.button - first_dpad_button];
    dpad_held = event.type == SDL_JOYBUTTONDOWN ? dpad_held | bit : dpad_held & ~bit;
    const Uint8 which = event.jbutton.which;
    event = SDL_Event{};
    event.type = SDL_JOYHATMOTION;
    event.jhat.which = which;
    event.jhat.hat = 0;
    event.jhat.value = dpad_held;
}

// Emscripten's SDL asks the browser for the pads' state only when polled for events. The
// browser lists empty places before any pad shows itself: a pad is there once it has a name.
static bool pad_open = false;

bool poll_platform_pad()
{
    if (!pad_open && SDL_NumJoysticks() > 0 && SDL_JoystickName(0) != nullptr) {
        pad_open = true;
        return true;
    }
    if (pad_open)
        SDL_JoystickUpdate();
    return false;
}

// The keys as the events that passed the edge left them: Emscripten's own state is kept by
// its codes, and lets go of every key when the page loses the focus, sending their releases.
const Uint8 *platform_key_state()
{
    return held;
}
