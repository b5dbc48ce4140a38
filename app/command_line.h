// The command line: --help and --version print and end the program, --replay and --check-replay take replay files, anything else is refused.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// The game runs on when start_the_game is returned, the files of replays_to_check are checked
// when check_the_replays is; any other value is the exit status.
constexpr int start_the_game = -1;
constexpr int check_the_replays = -2;

// Set by handle_command_line: the file --replay names ("" without it), the files after
// --check-replay (every argument after it).
extern std::string replay_to_watch;
extern std::vector<std::string> replays_to_check;

// Reads the arguments after the program's name. --help prints the usage and --version the
// version with the licence (GPL 3 or later) to out (status 0); an unknown argument prints one
// line naming it and the usage to err (status 2), as does --replay without a file or
// --check-replay without one. With no arguments nothing is printed and the game starts.
int handle_command_line(int argc, const char *const argv[], std::ostream &out, std::ostream &err);
