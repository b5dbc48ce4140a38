// The start-up log, "log.txt" in the program directory.
#pragma once

#include <fstream>
#include <string>

// Opened once by open_log at start-up and kept for the whole run; a failed open
// leaves the stream failed, so every later write is silently dropped.
extern std::string log_path;
extern std::ofstream log_stream;

void open_log();
