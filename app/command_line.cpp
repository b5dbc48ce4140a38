// The command line: --help and --version print and end the program, anything else is refused.
#include "app/command_line.h"

#include <string>

#ifndef KOLVANE_VERSION
#error "the build defines KOLVANE_VERSION from the project's version"
#endif

static const char *const usage =
    "Usage: kolvane [--help | --version]\n"
    "A falling-block puzzle game. Without options it opens its window and starts in the menu.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and the licence and exit\n";

static const char *const version_and_licence =
    "kolvane " KOLVANE_VERSION "\n"
    "Copyright (C) 2026 the Kolvane developers\n"
    "License GPLv3+: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

int handle_command_line(int argc, const char *const argv[], std::ostream &out, std::ostream &err)
{
    bool help = false, version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else {
            err << "kolvane: unknown option '" << argument << "'\n" << usage;
            return 2;
        }
    }
    if (help)
        out << usage;
    else if (version)
        out << version_and_licence;
    return help || version ? 0 : start_the_game;
}
