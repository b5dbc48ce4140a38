// The keyboard, the gamepad and the touch screen as the screens see them: one queue of events, the held keys, and which page owns a held key.
#pragma once

#include <SDL.h>

#include <string>

#include "core/pad_input.h"

// Called at the top of every frame: every event waiting in SDL's queue is taken into the
// input layer's own queue, in order, and the held keys and pad inputs follow them.
void begin_input_frame();

// Takes the first event waiting for the screens; returns false when there is none. A pad
// input's press or release comes as a key event: in play the key of the action it stands for
// (pad_action: with the default controls the arrows, A the space bar, B the down arrow, Start
// "p", Back Escape); elsewhere the arrows, A and Start Return, B and Back Escape. An on-screen
// control's press or release comes as the key event of its action's key; it is pressed only in a
// game. A tap on the picture comes as the pointer moved there and the left button pressed and
// released there. A mouse position comes in the picture's own pixels.
bool take_event(SDL_Event &event);
// The window's close, if the event a screen took is one: the frame loop ends after this pass
// (running 0). Returns whether it was. The play screen's own record carries it to the step.
bool take_quit(const SDL_Event &event);
// The backquote held asks the loop to minimise the window, which pauses a game: every screen
// that lets the player hide the game reads it so.
void iconify_on_backquote();
// How many events wait for the screens.
int events_waiting();
// The pad input behind the key event take_event gave last; pad_none for the keyboard.
PadInput taken_pad_input();

// A key held now, by the keyboard or by a pad input that stands for it on this screen.
// Ownership: a key (or pad input) held when a page begins, or whose press was still queued
// then, belongs to the page before; this page sees neither it nor its events until it has
// been released once. The pages are the menu's pages, the play screen (its drop mode
// included), the game-over screen and the victory screen; a change counts from the moment
// screen or subscreen changes, also within a frame.
bool key_held(SDLKey key);
// A key for a reader that looks only every few frames: held now, or pressed since the last
// forget_taps, so that a tap between two looks counts once.
bool key_sampled(SDLKey key);
// Forgets the taps kept for key_sampled; the play screen calls it once its held keys are read.
void forget_taps();
// Any key with a code up to last_code held, or any pad input held (every pad input leaves a
// page that any key leaves).
bool any_key_held_up_to(int last_code);

// The name entry asks for the phone's keyboard in every frame it is shown; where there is one, the
// page offers it from the next frame on, and what is typed there comes as key presses.
void ask_for_typing();
// Whether the game is played on a phone or tablet, whose touch choices the controls page offers.
bool touch_screen_present();

// Starts SDL's joystick subsystem and opens the first joystick present, logging its name. SDL
// 1.2 has no hot-plug: a pad plugged in later is not seen. What the pad holds at that moment
// waits for its release, like a key held when a page begins.
void open_first_gamepad();
// The pad's layout by what SDL reports of it. Back and Start are buttons 6 and 7 on a pad of
// 11 buttons (A B X Y LB RB Back Start Guide and the two stick clicks) or of fewer than 10,
// 8 and 9 on one of 10, 12 or more; A and B are 0 and 1. Directions come from hat 0 and axes
// 0 and 1, and on a pad without a hat from its last two axes for as long as these move only
// between 0 and their ends (a D-pad on the old joystick interface).
void set_pad_layout(int buttons, int axes, int hats);

// A key's name as the player knows it ("left", "space", "p"): the one place keys are named.
std::string key_name(SDLKey key);
// The key's name in the language shown, as every page and line names keys: the names that are
// words ("left", "space", "escape") translated, the others (letters, digits, signs) as they are.
std::string shown_key_name(SDLKey key);

// Forgets every event, key, pad input and owner: the state at start-up.
void reset_input();
