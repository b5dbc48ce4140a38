// The start-up log, "log.txt" in the program directory.
#include "core/log.h"

#include "core/files.h"

std::string log_path;
std::ofstream log_stream;

void open_log()
{
    log_path = program_dir + "log.txt";
    log_stream.open(log_path, std::ios::out | std::ios::trunc);
}
