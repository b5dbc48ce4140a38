// SDL's event queue: the screens' input events taken past the joystick's own, key events pushed.
#pragma once

#include <SDL.h>

// Takes the first waiting event that is not a joystick event, as SDL_PollEvent takes the
// first of all; returns false when there is none. Joystick events stay queued for the
// gamepad, which turns them into key events at the top of the next frame.
bool take_event(SDL_Event &event);

// Pushes a key event (SDL_KEYDOWN or SDL_KEYUP) of key at the end of the queue, as a key
// press or release would come; the keyboard state array is left as it is.
void push_key_event(Uint8 type, SDLKey key);
