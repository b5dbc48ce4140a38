// Helpers shared by every test: temporary program directories and files.
#pragma once

#include <string>

// A fresh empty directory that becomes program_dir (with its trailing separator).
struct TempDir {
    std::string path;  // ends with '/'
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
};

void write_file(const std::string &path, const std::string &contents);
std::string read_whole_file(const std::string &path);
bool file_exists(const std::string &path);
