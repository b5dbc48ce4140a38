// The program directory: the folder of the running executable, where the game's files are found.
#pragma once

#include <string>

// Set by program_directory, at start-up (twice, from the same path, as the start-up order has
// it); never changed afterwards (tests set a folder of their own).
extern std::string program_dir;

// Sets program_dir from the executable's path and returns it: the path up to and including
// its last '/' or '\\', or "" (the working directory).
std::string program_directory(const std::string &path);
