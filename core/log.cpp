// The start-up log, "log.txt" in the program directory (an installed copy: the player's state folder).
#include "core/log.h"

std::string log_path;
std::ofstream log_stream;

void open_log(const std::string &folder)
{
    log_path = folder + "log.txt";
    log_stream.open(log_path, std::ios::out | std::ios::trunc);
}
