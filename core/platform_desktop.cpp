// The desktop's edge below the screens: SDL 1.2's own key codes and keyboard state; saves last once
// written; the environment's languages.
#include "core/platform.h"

#include <cstdlib>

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

// A desktop save is on the disk when replace_file returns (it syncs the file and its folder).
void make_save_last(const std::string &, bool &)
{
}

static std::string variable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// gettext's order: the locale's name from the first of LC_ALL, LC_MESSAGES and LANG that is set;
// LANGUAGE's list before it, but only where that locale is not "C" (gettext ignores it then).
std::string platform_languages()
{
    std::string locale = variable("LC_ALL");
    if (locale.empty())
        locale = variable("LC_MESSAGES");
    if (locale.empty())
        locale = variable("LANG");
    if (locale.empty() || locale == "C" || locale == "POSIX")
        return "C";
    const std::string list = variable("LANGUAGE");
    return list.empty() ? locale : list + ":" + locale;
}
