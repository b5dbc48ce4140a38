// Opening and reading the game's files: regular files only, never blocking, never past a bound.
#include "core/read_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

// Mended: every file was opened by a blocking stream and read to its end, so a pipe put in a
// file's place stopped the game on the open or the read, and a link to /dev/zero grew its
// memory without end. The open no longer waits, and only a regular file goes on.
int open_regular_file(const std::string &path, int flags, struct stat &status)
{
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (!regular || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int error = regular ? errno : EINVAL;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool move_all(std::size_t count, const std::function<ssize_t(std::size_t done)> &step)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t moved = step(done);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            return false;
        done += static_cast<std::size_t>(moved);
    }
    return true;
}

// Fills bytes from offset on; false when the file ends first or a read fails.
static bool read_at(int fd, std::int64_t offset, std::vector<unsigned char> &bytes)
{
    return move_all(bytes.size(), [&](std::size_t done) {
        return pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    });
}

// The size bytes from offset of the open file, which is closed; allocated only once the file's
// own size has shown that they all exist, so a size from a damaged index costs nothing.
static std::optional<std::vector<unsigned char>> take_bytes(int fd, const struct stat &status, std::int64_t offset,
                                                            std::int64_t size)
{
    std::optional<std::vector<unsigned char>> bytes;
    if (offset >= 0 && size >= 0 && offset <= status.st_size && size <= status.st_size - offset) {
        bytes.emplace(static_cast<std::size_t>(size));
        if (!read_at(fd, offset, *bytes))
            bytes.reset();
    }
    close(fd);
    return bytes;
}

std::optional<std::vector<unsigned char>> read_file(const std::string &path, std::size_t bound)
{
    struct stat status;
    const int fd = open_regular_file(path, O_RDONLY, status);
    if (fd < 0)
        return std::nullopt;
    if (static_cast<std::uint64_t>(status.st_size) > bound) {
        close(fd);
        errno = EFBIG;
        return std::nullopt;
    }
    return take_bytes(fd, status, 0, status.st_size);
}

std::optional<std::vector<unsigned char>> read_file_range(const std::string &path, std::int64_t offset,
                                                         std::int64_t size)
{
    struct stat status;
    const int fd = size < 1 ? -1 : open_regular_file(path, O_RDONLY, status);
    if (fd < 0)
        return std::nullopt;
    return take_bytes(fd, status, offset, size);
}

std::istringstream read_text_file(const std::string &path, std::size_t bound)
{
    const std::optional<std::vector<unsigned char>> bytes = read_file(path, bound);
    std::istringstream text(bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
    if (!bytes)
        text.setstate(std::ios::failbit);
    return text;
}
