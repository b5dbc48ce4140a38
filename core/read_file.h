// Opening and reading the game's files: regular files only, never blocking, never past a bound.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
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
// file or holds more than bound bytes (errno EFBIG). Nothing is allocated beyond what the file holds.
std::optional<std::vector<unsigned char>> read_file(const std::string &path, std::size_t bound);

// The size bytes of the regular file at path from offset, or nothing when they do not all lie
// inside the file as it is (a negative offset, a size below 1, a range past its end).
std::optional<std::vector<unsigned char>> read_file_range(const std::string &path, std::int64_t offset,
                                                         std::int64_t size);

// Moves count bytes by calling step with the number done so far; step moves some of the rest
// (a read, a write) and returns how many, 0 at the end of a file or -1 with errno set; one cut
// short by a signal (EINTR) is tried again. False when an end or an error comes first.
bool move_all(std::size_t count, const std::function<ssize_t(std::size_t done)> &step);

// The text of read_file(path, bound) to read with stream extraction; when the file cannot be
// read the stream starts failed, so every extraction fails as on a missing file.
std::istringstream read_text_file(const std::string &path, std::size_t bound);
