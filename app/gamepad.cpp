// The gamepad: the first joystick at start-up, its events turned into the keys the screens read.
#include "app/gamepad.h"

#include <SDL.h>

#include "core/events.h"
#include "core/files.h"
#include "core/log.h"
#include "core/state.h"
#include "game/rules.h"
#include "screens/game_over.h"

// What a pad does, whatever its buttons are numbered.
enum PadInput { pad_left, pad_right, pad_up, pad_down, pad_a, pad_b, pad_start, pad_back, pad_inputs };

// The pad as its events left it: each direction source -1, 0 or 1 (x: left, right; y: up,
// down), buttons 0 to 9 as bits. Starts at rest; changed only by take_gamepad_events.
struct PadState {
    int hat_x, hat_y, stick_x, stick_y;
    unsigned buttons;
};
static PadState pad{};
// The key each held input holds down, SDLK_UNKNOWN for none.
static SDLKey held_key[pad_inputs];

// The key each input presses in play, and on every other screen but the name entry.
static const SDLKey play_keys[pad_inputs] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN,
                                             SDLK_SPACE, SDLK_DOWN, SDLK_p, SDLK_ESCAPE};
static const SDLKey menu_keys[pad_inputs] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN,
                                             SDLK_RETURN, SDLK_ESCAPE, SDLK_RETURN, SDLK_ESCAPE};
// In the name entry the picked letter stands for A and right; up and down press no key.
static const SDLKey name_keys[pad_inputs] = {SDLK_BACKSPACE, SDLK_UNKNOWN, SDLK_UNKNOWN, SDLK_UNKNOWN,
                                             SDLK_UNKNOWN, SDLK_BACKSPACE, SDLK_RETURN, SDLK_ESCAPE};

constexpr int tracked_buttons = 10;

void open_first_gamepad()
{
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0 || SDL_NumJoysticks() < 1)
        return;
    const char *name = SDL_JoystickName(0);
    if (SDL_JoystickOpen(0))
        log_stream << "Joystick " << (name ? name : "") << " opened\n";
}

static int input_of_button(int button)
{
    switch (button) {
    case 0: return pad_a;
    case 1: return pad_b;
    case 6: case 8: return pad_back;
    case 7: case 9: return pad_start;
    default: return -1;
    }
}

static unsigned held_inputs(const PadState &state)
{
    unsigned held = 0;
    const auto hold = [&held](int input, bool on) {
        if (on)
            held |= 1u << input;
    };
    hold(pad_left, state.hat_x < 0 || state.stick_x < 0);
    hold(pad_right, state.hat_x > 0 || state.stick_x > 0);
    hold(pad_up, state.hat_y < 0 || state.stick_y < 0);
    hold(pad_down, state.hat_y > 0 || state.stick_y > 0);
    for (int button = 0; button < tracked_buttons; ++button) {
        const int input = input_of_button(button);
        if (input >= 0)
            hold(input, (state.buttons >> button & 1u) != 0);
    }
    return held;
}

// A stick's direction on one axis: pushed beyond a third of the range, released below a
// sixth, and between the two as it was, so a stick resting near a threshold does not chatter.
static int stick_direction(int held, int value)
{
    if (held > 0 && 6 * value < 32768)
        held = 0;
    if (held < 0 && 6 * value > -32768)
        held = 0;
    if (3 * value > 32768)
        return 1;
    if (3 * value < -32768)
        return -1;
    return held;
}

static void take_joystick_event(const SDL_Event &event, PadState &state)
{
    if (event.type == SDL_JOYAXISMOTION) {
        if (event.jaxis.axis == 0)
            state.stick_x = stick_direction(state.stick_x, event.jaxis.value);
        else if (event.jaxis.axis == 1)
            state.stick_y = stick_direction(state.stick_y, event.jaxis.value);
    } else if (event.type == SDL_JOYHATMOTION && event.jhat.hat == 0) {
        const Uint8 hat = event.jhat.value;
        state.hat_x = ((hat & SDL_HAT_RIGHT) != 0) - ((hat & SDL_HAT_LEFT) != 0);
        state.hat_y = ((hat & SDL_HAT_DOWN) != 0) - ((hat & SDL_HAT_UP) != 0);
    } else if ((event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP)
               && event.jbutton.button < tracked_buttons) {
        const unsigned bit = 1u << event.jbutton.button;
        state.buttons = event.type == SDL_JOYBUTTONDOWN ? state.buttons | bit : state.buttons & ~bit;
    }
}

static bool in_name_entry()
{
    return screen == "gameover" && score_qualifies(high_scores, game.score);
}

// A press in the name entry is a tap of its key: a press and a release, as typing gives.
static void press_in_name_entry(int input)
{
    if (input == pad_up || input == pad_down) {
        step_picked_letter(input == pad_up ? 1 : -1);
        return;
    }
    SDLKey key = name_keys[input];
    if (input == pad_a || input == pad_right) {
        step_picked_letter(0);
        key = static_cast<SDLKey>(picked_letter());
    }
    push_key_event(SDL_KEYDOWN, key);
    push_key_event(SDL_KEYUP, key);
}

static void press(int input)
{
    if (in_name_entry()) {
        press_in_name_entry(input);
        return;
    }
    const SDLKey key = screen == "game" ? play_keys[input] : menu_keys[input];
    held_key[input] = key;
    SDL_GetKeyState(nullptr)[key] = 1;
    push_key_event(SDL_KEYDOWN, key);
}

static void release(int input)
{
    const SDLKey key = held_key[input];
    if (key == SDLK_UNKNOWN)
        return;
    held_key[input] = SDLK_UNKNOWN;
    SDL_GetKeyState(nullptr)[key] = 0;
    if (!in_name_entry())
        push_key_event(SDL_KEYUP, key);
}

void take_gamepad_events()
{
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_JOYEVENTMASK) > 0) {
        const unsigned before = held_inputs(pad);
        take_joystick_event(event, pad);
        const unsigned after = held_inputs(pad);
        for (int input = 0; input < pad_inputs; ++input) {
            const unsigned bit = 1u << input;
            if ((after & bit) && !(before & bit))
                press(input);
            else if ((before & bit) && !(after & bit))
                release(input);
        }
    }
}
