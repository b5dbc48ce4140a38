// The desktop's edge below the screens: SDL 1.2's own key codes, key names and keyboard state.
#include "core/platform.h"

bool take_platform_key(SDL_Event &)
{
    return true;
}

void take_platform_pad(SDL_Event &)
{
}

// SDL 1.2 sees every pad at start-up and queues their events itself.
bool poll_platform_pad()
{
    return false;
}

const Uint8 *platform_key_state()
{
    return SDL_GetKeyState(nullptr);
}

std::string platform_key_name(SDLKey key)
{
    return SDL_GetKeyName(key);
}

// The desktop has no touch screen: its mouse comes as SDL's events.
bool take_platform_touch(Touch &)
{
    return false;
}

void show_touch_page(TouchPage)
{
}

bool platform_touch_screen()
{
    return false;
}

void show_touch_choices(bool, bool, bool)
{
}
