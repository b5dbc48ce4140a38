// The desktop's edge below the screens: SDL 1.2's own key codes and keyboard state; saves last once
// written; the environment's languages and glibc's catalogues.
#include "core/platform.h"

#include <libintl.h>
#include <clocale>
#include <cstdlib>

#include "core/files.h"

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

// glibc reads the language of its catalogues from LANGUAGE, and only while the messages'
// locale is not "C": the game sets both for itself, C.UTF-8 being built into glibc whatever
// locales are installed. Setting the locale again is what makes glibc forget the catalogue
// it had open. The output is UTF-8 whatever LC_CTYPE says, which stays "C" like the rest.
void use_catalogue(const char *code)
{
    static const bool bound = [] {
        bindtextdomain(catalogue_domain, (program_dir + "locale").c_str());
        bind_textdomain_codeset(catalogue_domain, "UTF-8");
        return true;
    }();
    (void)bound;
    setenv("LANGUAGE", code ? code : "en", 1);
    std::setlocale(LC_MESSAGES, "C");
    if (code)
        std::setlocale(LC_MESSAGES, "C.UTF-8");
}
