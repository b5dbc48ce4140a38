// The size the player last gave the game's window, kept in "window.dat" beside "opt.dat".
#include "core/window_size.h"

#include <string>

#include "core/files.h"
#include "core/read_file.h"

constexpr int smallest_side = 100;
constexpr int largest_side = 16384;
// "16384 16384\n" is 12 bytes: a longer file than this is not one of ours.
constexpr std::size_t longest_file = 15;

std::string window_size_path()
{
    return folder_of(settings_path) + "window.dat";
}

// One side: 1 to 5 digits and nothing else, within the sides a window may have.
static bool read_side(const std::string &digits, int &side)
{
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    side = std::stoi(digits);
    return side >= smallest_side && side <= largest_side;
}

static bool parse_window_size(std::string text, WindowSize &size)
{
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    const std::string::size_type blank = text.find(' ');
    return blank != std::string::npos && read_side(text.substr(0, blank), size.width)
        && read_side(text.substr(blank + 1), size.height);
}

WindowSize read_window_size(const std::string &path)
{
    const auto bytes = read_file(path, longest_file);
    WindowSize size{};
    if (!bytes || !parse_window_size(std::string(bytes->begin(), bytes->end()), size))
        return designed_window_size;
    return size;
}

void save_window_size(const std::string &path, WindowSize size)
{
    replace_file(path, std::to_string(size.width) + " " + std::to_string(size.height) + "\n");
}
