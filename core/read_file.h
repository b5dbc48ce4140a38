// Opening and reading the game's files: regular files only, never blocking, never past a bound.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// Opens path with flags (an access mode and, say, O_CREAT, O_NOFOLLOW) without waiting on a
// pipe or a device, and keeps it only when it is a regular file, whose status goes to status.
// The descriptor returned blocks again as usual. -1 on failure, with errno set; EINVAL for a
// file that is not a regular one (a pipe, a device, a folder).
int open_regular_file(const std::string &path, int flags, struct stat &status);

// The whole of the regular file at path, or nothing when it cannot be opened, is not a regular
// file or holds more than bound bytes. Nothing is allocated beyond what the file holds.
std::optional<std::vector<unsigned char>> read_file(const std::string &path, std::size_t bound);

// The size bytes of the regular file at path from offset, or nothing when they do not all lie
// inside the file as it is (a negative offset, a size below 1, a range past its end).
std::optional<std::vector<unsigned char>> read_file_range(const std::string &path, std::int64_t offset,
                                                         std::int64_t size);

// The text of read_file(path, bound) to read with stream extraction; when the file cannot be
// read the stream starts failed, so every extraction fails as on a missing file.
std::istringstream read_text_file(const std::string &path, std::size_t bound);
