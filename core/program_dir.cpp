// The program directory: the folder of the running executable, where the game's files are found.
#include "core/program_dir.h"

std::string program_dir;

std::string program_directory(const std::string &path)
{
    const std::string::size_type last = path.find_last_of("/\\");
    program_dir = last == std::string::npos ? std::string() : path.substr(0, last + 1);
    return program_dir;
}
