// SDL's event queue: the screens' input events taken past the joystick's own, key events pushed.
#include "core/events.h"

bool take_event(SDL_Event &event)
{
    SDL_PumpEvents();
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS & ~SDL_JOYEVENTMASK) > 0;
}

void push_key_event(Uint8 type, SDLKey key)
{
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}
