// The browser's edge under the language: the page's languages, navigator.languages.
#include "core/wanted_languages.h"

#include <emscripten.h>

#include <cstdlib>

// navigator.languages with a colon between two, "de-DE" written "de_DE".
EM_JS(char *, page_languages, (), {
    const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    return stringToNewUTF8(list.map(function(name) { return String(name).replace(/-/g, "_"); }).join(":"));
});

std::string platform_languages()
{
    char *joined = page_languages();
    const std::string list = joined;
    std::free(joined);
    return list;
}
