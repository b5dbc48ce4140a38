// The command line: --help and --version print and end the program, anything else is refused.
#pragma once

#include <ostream>

// The game runs on when this is returned; any other value is the exit status.
constexpr int start_the_game = -1;

// Reads the arguments after the program's name. --help prints the usage and --version the
// version with the licence (GPL 3 or later) to out (status 0); an unknown argument prints one
// line naming it and the usage to err (status 2). With no arguments nothing is printed and the game starts.
int handle_command_line(int argc, const char *const argv[], std::ostream &out, std::ostream &err);
