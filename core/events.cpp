// Taking the screens' input events from SDL's queue, past the joystick's own events.
#include "core/events.h"

bool take_event(SDL_Event &event)
{
    SDL_PumpEvents();
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS & ~SDL_JOYEVENTMASK) > 0;
}
