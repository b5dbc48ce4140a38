// Helpers shared by every test: temporary program directories and files.
#include "tests/support/test_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/program_dir.h"

TempDir::TempDir()
{
    char pattern[] = "/tmp/kolvane-test-XXXXXX";
    const char *made = mkdtemp(pattern);
    path = std::string(made ? made : "/tmp") + "/";
    program_dir = path;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void write_file(const std::string &path, const std::string &contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

std::string read_whole_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool file_exists(const std::string &path)
{
    return std::filesystem::exists(path);
}

