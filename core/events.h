// Taking the screens' input events from SDL's queue, past the joystick's own events.
#pragma once

#include <SDL.h>

// Takes the first waiting event that is not a joystick event, as SDL_PollEvent takes the
// first of all; returns false when there is none. Joystick events stay queued for the
// gamepad, which turns them into key events at the top of the next frame.
bool take_event(SDL_Event &event);
