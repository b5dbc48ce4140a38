// The program directory: the folder of the running executable, where the game's files are found.
#pragma once

#include <string>

// Set once at start-up by program_directory; never changed afterwards.
extern std::string program_dir;

// Sets program_dir from the executable's path and returns it: the path up to and including
// its last '/' or '\\', or "" (the working directory).
std::string program_directory(const std::string &path);
