// The platform's edge under the language: the languages the player's surroundings ask for.
#pragma once

#include <string>

// The languages asked for, the most wanted first, with a colon between two: on the desktop the
// environment's (LANGUAGE, then LC_ALL, LC_MESSAGES or LANG, as gettext takes them), in the
// browser navigator.languages with "_" for "-".
std::string platform_languages();
