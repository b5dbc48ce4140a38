// The play screen's actions and the key each is bound to.
#include "core/controls.h"

static const SDLKey default_keys[action_count] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN,
                                                  SDLK_SPACE, SDLK_p, SDLK_ESCAPE};

SDLKey action_key(Action action)
{
    return default_keys[action];
}
