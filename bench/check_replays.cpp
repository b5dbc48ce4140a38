// The headless check on the rules library alone: a recorded game played again and compared, timed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/replay_file.h"
#include "game/replay_check.h"

// Usage: bench_check_replay FILE RUNS. Prints "played_s=... best_ns=... matches=..." for the
// fastest of the runs of verify_replay on the file read once.
int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_check_replay FILE RUNS\n");
        return 2;
    }
    std::string error;
    const std::optional<ReplayFile> replay = load_replay(argv[1], error);
    if (!replay) {
        std::fprintf(stderr, "%s: refused: %s\n", argv[1], error.c_str());
        return 1;
    }
    const int runs = std::atoi(argv[2]);
    long long best_ns = -1;
    bool matches = true;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        matches = verify_replay(*replay).matches && matches;
        const long long ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
        if (best_ns < 0 || ns < best_ns)
            best_ns = ns;
    }
    std::printf("played_s=%d frames=%zu best_ns=%lld matches=%d\n", replay->play_frames / 60, replay->frames.size(),
                best_ns, matches ? 1 : 0);
    return matches ? 0 : 1;
}
