// The desktop's edge under the language: the environment's languages, as gettext reads them.
#include "core/wanted_languages.h"

#include <cstdlib>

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
