// The platform's edge below the screens: keys as the game knows them, the keyboard's state, touches.
#pragma once

#include <SDL.h>

#include <string>

// Turns a key event from SDL into the game's own key codes, those of SDL 1.2; false when the
// event is to be dropped (a browser's auto-repeat of a held key). Other events pass unchanged.
bool take_platform_key(SDL_Event &event);
// Turns a pad's event from SDL into the pad the input layer knows.
void take_platform_pad(SDL_Event &event);
// Called at the top of each frame. True once, when a pad appears that the game should open now
// (the browser shows a pad only after one of its buttons was pressed); queues its events.
bool poll_platform_pad();
// SDL's own view of the keyboard, indexed by the game's key codes up to SDLK_LAST.
const Uint8 *platform_key_state();
// A key's name as SDL 1.2 gives it ("left", "space", "[+]", "unknown key" for a code without a key).
std::string platform_key_name(SDLKey key);
// What a touch screen did, as the page gives it to the game: a finger put on the picture, moved
// on it or lifted from it where it was put (a tap), at a place in the window's pixels; an
// on-screen control pressed or released (its action in the order of the controls' actions); or
// a character typed on the phone's own keyboard (a key code: a letter, the space bar, Backspace
// or Return).
enum class TouchKind { point_down, point_move, tap, control_down, control_up, typed };
struct Touch {
    TouchKind kind;
    int x, y;    // point_down, point_move, tap
    int value;   // the control's action, or the typed key's code
};
// Takes the next touch waiting; false when there is none (always on the desktop).
bool take_platform_touch(Touch &touch);
// What the page around the picture should offer for the screen shown: nothing, the on-screen
// controls of a game played or watched, the same while a game is paused, or a field that opens
// the phone's keyboard for a name. Told at the top of every frame; only a change reaches the page.
enum class TouchPage { none, play, paused, name };
void show_touch_page(TouchPage page);
// Whether the game is shown on a phone or a tablet (never on the desktop).
bool platform_touch_screen();
// The player's touch choices, for the page that lays out and reads the touches: only a change
// reaches it.
void show_touch_choices(bool gestures, bool left_handed, bool vibration_off);
