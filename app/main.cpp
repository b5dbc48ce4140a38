// The entry point: reads the command line, finds the executable's own path and runs the game (or checks replay files).
#include <climits>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/command_line.h"
#include "app/loop.h"

// Started from PATH, the first argument is a bare name; the kernel's link to the running
// executable gives its real path, so the game always finds its files beside itself.
static std::string executable_path(const char *first_argument)
{
    char resolved[PATH_MAX];
    if (realpath("/proc/self/exe", resolved))
        return resolved;
    return first_argument ? first_argument : "";
}

int main(int argc, char *argv[])
{
    const int status = handle_command_line(argc, argv, std::cout, std::cerr);
    if (status == check_the_replays)
        return check_replay_files(replays_to_check, std::cout);
    if (status != start_the_game)
        return status;
    const std::string path = executable_path(argc > 0 ? argv[0] : nullptr);
    return run_game(path.c_str());
}
