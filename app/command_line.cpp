// The command line: --help and --version print and end the program, --replay and --check-replay take replay files, anything else is refused.
#include "app/command_line.h"

#include <string>
#include <vector>

#ifndef KOLVANE_VERSION
#error "the build defines KOLVANE_VERSION from the project's version"
#endif

// Goes to out for --help and to err from refuse, in both cases as the last thing printed, so it
// carries its own final newline.
static const char *const usage =
    "Usage: kolvane [--help | --version]\n"
    "       kolvane [--replay FILE | --check-replay FILE...]\n"
    "A falling-block puzzle game. Without options it opens its window and starts in the menu.\n"
    "\n"
    "  --help                  print this help and exit\n"
    "  --version               print the version and the licence and exit\n"
    "  --replay FILE           watch the recorded game in FILE\n"
    "  --check-replay FILE...  play each recorded game with no window, as fast as it can, print\n"
    "                          whether it reaches its recorded result, and exit (0: every one does)\n";

// The compiler joins these literals with KOLVANE_VERSION, so the build must define that macro with
// its quotes; a bare number would not compile here.
static const char *const version_and_licence =
    "kolvane " KOLVANE_VERSION "\n"
    "Copyright (C) 2026 the Kolvane developers\n"
    "License GPLv3+: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

std::string replay_to_watch;
std::vector<std::string> replays_to_check;

// Hands back the exit status 2, so a caller reports and ends parsing in one return statement.
static int refuse(std::ostream &err, const std::string &line)
{
    err << "kolvane: " << line << "\n" << usage;
    return 2;
}

int handle_command_line(int argc, const char *const argv[], std::ostream &out, std::ostream &err)
{
    bool help = false, version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--replay") {
            if (i + 1 >= argc)
                return refuse(err, "--replay needs a file");
            // Stepping i past the file keeps the loop from reading it as an option. The next
            // argument is taken whatever it looks like: "--replay --help" watches a file named
            // "--help". A repeated --replay keeps the last file.
            replay_to_watch = argv[++i];
        } else if (argument == "--check-replay") {
            if (i + 1 >= argc)
                return refuse(err, "--check-replay needs at least one file");
            replays_to_check.assign(argv + i + 1, argv + argc);
            // Everything left has been taken as file names, so this ends the loop.
            i = argc;
        } else {
            return refuse(err, "unknown option '" + argument + "'");
        }
    }
    // Answered only after the whole line is parsed, so "--help --bogus" is still refused with 2.
    // With both flags, help wins.
    if (help)
        out << usage;
    else if (version)
        out << version_and_licence;
    if (help || version)
        return 0;
    // Checking wins when both replay options are given.
    return replays_to_check.empty() ? start_the_game : check_the_replays;
}
