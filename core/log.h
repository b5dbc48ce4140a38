// The start-up log, "log.txt" in the program directory (an installed copy: the player's state folder).
#pragma once

#include <fstream>
#include <string>

#include "core/program_dir.h"

// Opened once by open_log at start-up and kept for the whole run; a failed open (also of a
// file that is not a regular one) leaves the stream failed, so every later write is silently
// dropped. Each piece written reaches the file at once.
extern std::string log_path;
extern std::ofstream log_stream;

// The folder is empty or ends with '/'; it defaults to the program directory.
void open_log(const std::string &folder = program_dir);
