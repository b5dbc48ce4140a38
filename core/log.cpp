// The start-up log, "log.txt" in the program directory (an installed copy: the player's state folder).
#include "core/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "core/read_file.h"

std::string log_path;
std::ofstream log_stream;

// Mended: a pipe as "log.txt" stopped the game on the open before its window came up; the
// file is first opened without waiting and only a regular file (made if missing) is taken.
// A file-size limit no longer ends the game when a line passes it (the write fails instead).
// Every piece is written through at once, a departure from the buffered stream that kept the
// log in memory until normal exit: a crash or a kill, just when the log is wanted, left it
// empty. The game logs at start-up and on events only, never from the frame loop.
void open_log(const std::string &folder)
{
    std::signal(SIGXFSZ, SIG_IGN);
    log_stream.setf(std::ios::unitbuf);
    log_path = folder + "log.txt";
    struct stat status;
    const int fd = open_regular_file(log_path, O_WRONLY | O_CREAT, status);
    if (fd < 0) {
        log_stream.setstate(std::ios::failbit);
        return;
    }
    // The stream opens the path again while the checked file is held open: only another
    // program swapping files at that very instant could slip past the check.
    log_stream.open(log_path, std::ios::out | std::ios::trunc);
    close(fd);
}
