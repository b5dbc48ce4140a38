// The keyboard, the gamepad and the touch screen as the screens see them: one queue of events, the held keys, and which page owns a held key.
#include "core/input.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>

#include "core/controls.h"
#include "core/language.h"
#include "core/log.h"
#include "core/platform.h"
#include "core/state.h"
#include "core/view.h"

// Every key code, then the pad's inputs, then the on-screen controls (one for each action).
constexpr int first_control = SDLK_LAST + pad_inputs;
constexpr int input_count = first_control + action_count;
constexpr int no_input = -1;

static int input_of_pad(int pad_input)
{
    return SDLK_LAST + pad_input;
}

static int input_of_control(int action)
{
    return first_control + action;
}

// An event for the screens and the key or pad input it presses or releases (no_input for
// any other event).
struct QueuedEvent {
    SDL_Event event;
    int input;
};

// Each input as its events left it. down: pressed and not yet released. owned: held (or
// queued as pressed) when the current page began, so it belongs to an earlier page until its
// release. tapped: pressed since the last forget_taps. seen_down: the last of its events
// that a screen took was a press. frames_up: frames for which SDL has reported an owned key
// up. All cleared by reset_input.
struct InputState {
    bool down[input_count];
    bool owned[input_count];
    bool tapped[input_count];
    bool seen_down[input_count];
    int frames_up[SDLK_LAST];
};
static InputState inputs{};
static std::deque<QueuedEvent> queue;
// The page that the ownership was last worked out for (its screen and subscreen), none after
// reset_input; see same_page.
static bool page_known = false;
static std::string known_screen;
static std::string known_subscreen;
static PadInput last_taken_pad = pad_none;
// Whether the name entry asked for the phone's keyboard in the frame before; see ask_for_typing.
static bool typing_asked = false;

// The pad as its events left it: each direction source -1, 0 or 1 (x: left, right; y: up,
// down), the buttons as bits, and its layout. Changed by the joystick events, set_pad_layout
// and reset_input.
struct PadState {
    int hat_x, hat_y, stick_x, stick_y, dpad_x, dpad_y;
    unsigned buttons;
    int button_count, axis_count, hat_count;
    bool dpad_axes;  // the last two axes still look like a D-pad
};
static PadState pad{};

constexpr int tracked_buttons = 32;

// The key each pad input stands for on every screen but play; in play it stands for the key of
// its action, as the player's controls bind them.
static const SDLKey menu_keys[pad_inputs] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN,
                                             SDLK_RETURN, SDLK_ESCAPE, SDLK_RETURN, SDLK_ESCAPE};

static SDLKey key_of_pad(int pad_input)
{
    return screen == "game" ? action_key(pad_action(static_cast<PadInput>(pad_input))) : menu_keys[pad_input];
}

// An on-screen control stands for the key of its action, as the player's controls bind it; it is
// shown only on the play screen, and anywhere else it stands for no key.
static SDLKey key_of_control(int action)
{
    return screen == "game" ? action_key(static_cast<Action>(action)) : SDLK_UNKNOWN;
}

// The play screen's drop mode is part of its page: a key held through a drop stays held. Compared
// in place, with no string made, since every query of the keys asks.
static bool same_page()
{
    return page_known && screen == known_screen && (screen == "game" || subscreen == known_subscreen);
}

// An input is held at a page change when it is down, still owned, last seen by the screens as
// pressed, or its first queued event is a press (a tap still queued went with the old page
// too). Its queued events are the old page's up to and including its first release; once that
// release is found it waits for no other. Other queued events stay, in order.
static void hand_over_to_new_page()
{
    static bool held[input_count];
    static bool released[input_count];
    for (int input = 0; input < input_count; ++input) {
        held[input] = inputs.down[input] || inputs.owned[input] || inputs.seen_down[input];
        released[input] = false;
        inputs.tapped[input] = false;
        inputs.seen_down[input] = false;
    }
    for (auto it = queue.begin(); it != queue.end();) {
        const int input = it->input;
        if (input == no_input || released[input]) {
            ++it;
            continue;
        }
        if (it->event.type == SDL_KEYDOWN) {
            held[input] = true;
        } else {
            released[input] = true;
            if (!held[input]) {
                ++it;
                continue;
            }
        }
        it = queue.erase(it);
    }
    for (int input = 0; input < input_count; ++input)
        inputs.owned[input] = held[input] && !released[input]
                              && (inputs.down[input] || inputs.owned[input]);
}

static void notice_page_change()
{
    if (same_page())
        return;
    page_known = true;
    known_screen = screen;
    known_subscreen = subscreen;
    hand_over_to_new_page();
}

// An event's type as SDL holds it: a byte in SDL 1.2, a 32-bit number in the browser's SDL.
static void queue_input_event(decltype(SDL_Event::type) type, int input, const SDL_Event &event)
{
    QueuedEvent queued{event, input};
    queued.event.type = type;
    queue.push_back(queued);
}

// A press or release of an input as it comes, in order. An owned input's events are the old
// page's and never queued; its release ends the ownership. A press of a held input (a key's
// auto-repeat) changes nothing held.
static void press_input(int input, const SDL_Event &event)
{
    if (inputs.owned[input]) {
        inputs.down[input] = true;
        return;
    }
    inputs.down[input] = true;
    inputs.tapped[input] = true;
    queue_input_event(SDL_KEYDOWN, input, event);
}

static void release_input(int input, const SDL_Event &event)
{
    inputs.down[input] = false;
    if (inputs.owned[input]) {
        inputs.owned[input] = false;
        return;
    }
    queue_input_event(SDL_KEYUP, input, event);
}

static int back_button()
{
    return pad.button_count == 11 || pad.button_count < 10 ? 6 : 8;
}

static int pad_input_of_button(int button)
{
    if (button == 0)
        return pad_a;
    if (button == 1)
        return pad_b;
    if (button == back_button())
        return pad_back;
    if (button == back_button() + 1)
        return pad_start;
    return pad_none;
}

static unsigned held_pad_inputs()
{
    unsigned held = 0;
    const auto hold = [&held](int input, bool on) {
        if (on)
            held |= 1u << input;
    };
    hold(pad_left, pad.hat_x < 0 || pad.stick_x < 0 || pad.dpad_x < 0);
    hold(pad_right, pad.hat_x > 0 || pad.stick_x > 0 || pad.dpad_x > 0);
    hold(pad_up, pad.hat_y < 0 || pad.stick_y < 0 || pad.dpad_y < 0);
    hold(pad_down, pad.hat_y > 0 || pad.stick_y > 0 || pad.dpad_y > 0);
    for (int button = 0; button < tracked_buttons; ++button) {
        const int input = pad_input_of_button(button);
        if (input != pad_none)
            hold(input, (pad.buttons >> button & 1u) != 0);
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

// A D-pad reported as two axes gives only 0 and the ends; a value between them shows the
// axes are analogue (triggers, a second stick), which then steer nothing from that moment on.
static void take_dpad_axis(int axis, int value)
{
    const bool at_rest_or_end = value == 0 || std::abs(value) >= 32767;
    if (!at_rest_or_end)
        pad.dpad_axes = false;
    const int direction = !pad.dpad_axes ? 0 : (value > 0) - (value < 0);
    if (axis == pad.axis_count - 2)
        pad.dpad_x = direction;
    else
        pad.dpad_y = direction;
}

static void take_joystick_event(const SDL_Event &event)
{
    if (event.type == SDL_JOYAXISMOTION) {
        const int axis = event.jaxis.axis;
        if (axis == 0)
            pad.stick_x = stick_direction(pad.stick_x, event.jaxis.value);
        else if (axis == 1)
            pad.stick_y = stick_direction(pad.stick_y, event.jaxis.value);
        else if (pad.hat_count == 0 && axis >= pad.axis_count - 2)
            take_dpad_axis(axis, event.jaxis.value);
    } else if (event.type == SDL_JOYHATMOTION && event.jhat.hat == 0) {
        const Uint8 hat = event.jhat.value;
        pad.hat_x = ((hat & SDL_HAT_RIGHT) != 0) - ((hat & SDL_HAT_LEFT) != 0);
        pad.hat_y = ((hat & SDL_HAT_DOWN) != 0) - ((hat & SDL_HAT_UP) != 0);
    } else if ((event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP)
               && event.jbutton.button < tracked_buttons) {
        const unsigned bit = 1u << event.jbutton.button;
        pad.buttons = event.type == SDL_JOYBUTTONDOWN ? pad.buttons | bit : pad.buttons & ~bit;
    }
}

static void take_pad_event(const SDL_Event &event)
{
    const unsigned before = held_pad_inputs();
    take_joystick_event(event);
    const unsigned after = held_pad_inputs();
    for (int pad_input = 0; pad_input < pad_inputs; ++pad_input) {
        const unsigned bit = 1u << pad_input;
        if ((after & bit) && !(before & bit))
            press_input(input_of_pad(pad_input), event);
        else if ((before & bit) && !(after & bit))
            release_input(input_of_pad(pad_input), event);
    }
}

// Keys pressed outside the window are never reported, nor, on some systems, released: the
// keyboard lets go of every key when the window loses the input focus. An owner stays
// owner until the key's next release, so a key held across a new window still waits for it.
static void let_go_of_keys()
{
    for (int key = 0; key < SDLK_LAST; ++key)
        inputs.down[key] = false;
}

// An on-screen control is pressed only where it is shown, in a game; a release of a control that
// was neither down nor owned (pressed on another screen) is dropped with its press.
static void take_control(int action, bool down, const SDL_Event &event)
{
    if (action < 0 || action >= action_count)
        return;
    const int input = input_of_control(action);
    if (down && screen == "game" && !inputs.down[input])
        press_input(input, event);
    else if (!down && (inputs.down[input] || inputs.owned[input]))
        release_input(input, event);
}

// SDL 1.2 gives the pointer's place as 16-bit numbers, the browser's SDL as 32-bit ones.
template <typename Coordinate>
static void map_pointer(Coordinate &x, Coordinate &y)
{
    int px = static_cast<int>(x);
    int py = static_cast<int>(y);
    window_to_picture(px, py);
    x = static_cast<Coordinate>(px < 0 ? 0 : px > 65535 ? 65535 : px);
    y = static_cast<Coordinate>(py < 0 ? 0 : py > 65535 ? 65535 : py);
}

static void queue_pointer_event(decltype(SDL_Event::type) type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
        map_pointer(event.motion.x, event.motion.y);
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        map_pointer(event.button.x, event.button.y);
    }
    queue.push_back({event, no_input});
}

// A finger on the picture is the pointer: put down or moved, it moves the pointer there (an item
// lights); a tap is the pointer moved there and the left button clicked, so that the pages, which
// take one event a frame, light the item and then act on it. A character typed on the phone's
// keyboard is its key pressed and released.
static void take_touch(const Touch &touch)
{
    SDL_Event event{};
    switch (touch.kind) {
    case TouchKind::point_down:
    case TouchKind::point_move:
        queue_pointer_event(SDL_MOUSEMOTION, touch.x, touch.y);
        break;
    case TouchKind::tap:
        queue_pointer_event(SDL_MOUSEMOTION, touch.x, touch.y);
        queue_pointer_event(SDL_MOUSEBUTTONDOWN, touch.x, touch.y);
        queue_pointer_event(SDL_MOUSEBUTTONUP, touch.x, touch.y);
        break;
    case TouchKind::control_down:
    case TouchKind::control_up:
        take_control(touch.value, touch.kind == TouchKind::control_down, event);
        break;
    case TouchKind::typed:
        if (touch.value > SDLK_UNKNOWN && touch.value < SDLK_LAST && !inputs.owned[touch.value]) {
            event.key.keysym.sym = static_cast<SDLKey>(touch.value);
            press_input(touch.value, event);
            release_input(touch.value, event);
        }
        break;
    }
}

static void take_in(SDL_Event event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (!take_platform_key(event))
            return;
        if (event.key.keysym.sym < 0 || event.key.keysym.sym >= SDLK_LAST)
            break;
        if (event.type == SDL_KEYDOWN)
            press_input(event.key.keysym.sym, event);
        else
            release_input(event.key.keysym.sym, event);
        return;
    case SDL_JOYAXISMOTION: case SDL_JOYHATMOTION: case SDL_JOYBUTTONDOWN: case SDL_JOYBUTTONUP:
    case SDL_JOYBALLMOTION:
        take_platform_pad(event);
        take_pad_event(event);
        return;
    case SDL_ACTIVEEVENT:
        if (event.active.gain == 0 && (event.active.state & SDL_APPINPUTFOCUS) != 0)
            let_go_of_keys();
        break;
    case SDL_MOUSEMOTION:
        map_pointer(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP:
        map_pointer(event.button.x, event.button.y);
        break;
    default:
        break;
    }
    queue.push_back({event, no_input});
}

// What SDL has queued so far, taken in order; a page change is worked out first, so that
// the events after it go to the new page.
static void gather()
{
    notice_page_change();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0)
        take_in(event);
    Touch touch;
    while (take_platform_touch(touch))
        take_touch(touch);
}

// A new window starts SDL's keyboard afresh: a release that came meanwhile is lost, and SDL
// reports the key up without an event. A key held through it comes back as held (classic SDL)
// or as a press within the keyboard's repeat delay (sdl12-compat), so an owned key reported up
// for a second has been released: waiting longer would swallow its next press.
constexpr int lost_release_frames = 60;

static void let_go_of_lost_releases()
{
    const Uint8 *sdl_keys = platform_key_state();
    for (int key = 0; key < SDLK_LAST; ++key) {
        const bool in_doubt = inputs.owned[key] && inputs.down[key] && sdl_keys[key] == 0;
        inputs.frames_up[key] = in_doubt ? inputs.frames_up[key] + 1 : 0;
        if (inputs.frames_up[key] > lost_release_frames)
            inputs.down[key] = inputs.owned[key] = false;
    }
}

// The page around the picture offers the on-screen controls in a game (played or watched), and
// the phone's keyboard while the name entry asked for it in the frame before.
static void show_page_for_touch()
{
    show_touch_choices(controls.touch.gestures, controls.touch.left_handed, controls.touch.vibration_off);
    if (screen == "game")
        show_touch_page(pause_state != 0 ? TouchPage::paused : TouchPage::play);
    else
        show_touch_page(typing_asked ? TouchPage::name : TouchPage::none);
    typing_asked = false;
}

void ask_for_typing()
{
    typing_asked = true;
}

bool touch_screen_present()
{
    return platform_touch_screen();
}

void begin_input_frame()
{
    show_page_for_touch();
    if (poll_platform_pad())
        open_first_gamepad();
    SDL_PumpEvents();
    gather();
    let_go_of_lost_releases();
}

bool take_event(SDL_Event &event)
{
    SDL_PumpEvents();
    gather();
    if (queue.empty())
        return false;
    const QueuedEvent queued = queue.front();
    queue.pop_front();
    event = queued.event;
    last_taken_pad = pad_none;
    if (queued.input != no_input)
        inputs.seen_down[queued.input] = queued.event.type == SDL_KEYDOWN;
    if (queued.input >= SDLK_LAST) {
        const bool control = queued.input >= first_control;
        if (!control)
            last_taken_pad = static_cast<PadInput>(queued.input - SDLK_LAST);
        const SDLKey key = control ? key_of_control(queued.input - first_control) : key_of_pad(last_taken_pad);
        event.key = SDL_KeyboardEvent{};
        event.key.type = queued.event.type;
        event.key.state = queued.event.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
    }
    return true;
}

bool take_quit(const SDL_Event &event)
{
    if (event.type != SDL_QUIT)
        return false;
    running = 0;
    return true;
}

void iconify_on_backquote()
{
    if (key_held(SDLK_BACKQUOTE))
        iconify_requested = 1;
}

int events_waiting()
{
    SDL_PumpEvents();
    gather();
    return static_cast<int>(queue.size());
}

PadInput taken_pad_input()
{
    return last_taken_pad;
}

// Whether input holds key now (or, with taps, was pressed since forget_taps).
static bool input_counts(int input, bool with_taps)
{
    if (inputs.owned[input])
        return false;
    return inputs.down[input] || (with_taps && inputs.tapped[input]);
}

static bool key_counts(SDLKey key, bool with_taps)
{
    gather();
    if (key >= 0 && key < SDLK_LAST && input_counts(key, with_taps))
        return true;
    for (int pad_input = 0; pad_input < pad_inputs; ++pad_input)
        if (key_of_pad(pad_input) == key && input_counts(input_of_pad(pad_input), with_taps))
            return true;
    for (int action = 0; action < action_count; ++action)
        if (key_of_control(action) == key && input_counts(input_of_control(action), with_taps))
            return true;
    return false;
}

bool key_held(SDLKey key)
{
    return key_counts(key, false);
}

bool key_sampled(SDLKey key)
{
    return key_counts(key, true);
}

void forget_taps()
{
    std::fill(std::begin(inputs.tapped), std::end(inputs.tapped), false);
}

bool any_key_held_up_to(int last_code)
{
    gather();
    for (int key = 0; key <= last_code && key < SDLK_LAST; ++key)
        if (input_counts(key, false))
            return true;
    for (int input = SDLK_LAST; input < input_count; ++input)
        if (input_counts(input, false))
            return true;
    return false;
}

void set_pad_layout(int buttons, int axes, int hats)
{
    pad.button_count = buttons;
    pad.axis_count = axes;
    pad.hat_count = hats;
    pad.dpad_axes = hats == 0 && axes > 2;
}

// The pad's state at the moment it opens, as if each held input had been pressed before the
// first page began.
static void hold_what_the_pad_holds(SDL_Joystick *joystick)
{
    SDL_JoystickUpdate();
    SDL_Event event{};
    for (int button = 0; button < pad.button_count && button < tracked_buttons; ++button) {
        event.type = SDL_JOYBUTTONDOWN;
        event.jbutton.button = static_cast<Uint8>(button);
        if (SDL_JoystickGetButton(joystick, button))
            take_joystick_event(event);
    }
    for (int axis = 0; axis < pad.axis_count; ++axis) {
        event.type = SDL_JOYAXISMOTION;
        event.jaxis.axis = static_cast<Uint8>(axis);
        event.jaxis.value = SDL_JoystickGetAxis(joystick, axis);
        take_joystick_event(event);
    }
    if (pad.hat_count > 0) {
        event.type = SDL_JOYHATMOTION;
        event.jhat.hat = 0;
        event.jhat.value = SDL_JoystickGetHat(joystick, 0);
        take_joystick_event(event);
    }
    const unsigned held = held_pad_inputs();
    for (int pad_input = 0; pad_input < pad_inputs; ++pad_input) {
        const int input = input_of_pad(pad_input);
        inputs.down[input] = inputs.owned[input] = (held >> pad_input & 1u) != 0;
    }
}

void open_first_gamepad()
{
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0 || SDL_NumJoysticks() < 1)
        return;
    const char *name = SDL_JoystickName(0);
    SDL_Joystick *joystick = SDL_JoystickOpen(0);
    if (!joystick)
        return;
    log_stream << "Joystick " << (name ? name : "") << " opened\n";
    set_pad_layout(SDL_JoystickNumButtons(joystick), SDL_JoystickNumAxes(joystick),
                   SDL_JoystickNumHats(joystick));
    hold_what_the_pad_holds(joystick);
}

// Mended: the browser named every key "unknown key" (its SDL has no names); the platform
// gives SDL 1.2's names on both.
std::string key_name(SDLKey key)
{
    return platform_key_name(key);
}

// The names of keys that are words, as SDL writes them.
static const char *const key_words[] = {
    text_in("key", "up"), text_in("key", "down"), text_in("key", "left"), text_in("key", "right"),
    text_in("key", "space"), text_in("key", "return"), text_in("key", "escape"), text_in("key", "backspace"),
    text_in("key", "tab"), text_in("key", "delete"), text_in("key", "insert"), text_in("key", "home"),
    text_in("key", "end"), text_in("key", "page up"), text_in("key", "page down"), text_in("key", "left shift"),
    text_in("key", "right shift"), text_in("key", "left ctrl"), text_in("key", "right ctrl"),
    text_in("key", "left alt"), text_in("key", "right alt"), text_in("key", "enter"), text_in("key", "caps lock")};

// Mended: the tutorial and the replay's line named keys in English while the controls page
// translated them; all three take this one name.
std::string shown_key_name(SDLKey key)
{
    const std::string name = key_name(key);
    for (const char *word : key_words)
        if (name == word)
            return std::string(tr_in("key", word));
    return name;
}

void reset_input()
{
    inputs = InputState{};
    queue.clear();
    page_known = false;
    last_taken_pad = pad_none;
    typing_asked = false;
    const PadState layout = pad;
    pad = PadState{};
    set_pad_layout(layout.button_count, layout.axis_count, layout.hat_count);
}
