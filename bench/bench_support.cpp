// Clocks, frame statistics and the measuring modes shared by the game's bench and the floors.
#include "bench/bench_support.h"

#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

// SDL counts its ticks on the raw monotonic clock, so lateness is measured on the same one.
std::int64_t wall_ns()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

static std::int64_t ns_of(const timeval &t)
{
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + static_cast<std::int64_t>(t.tv_usec) * 1000;
}

// User plus system time of every thread, the audio mixer's and the GL driver's included.
std::int64_t cpu_ns()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return ns_of(usage.ru_utime) + ns_of(usage.ru_stime);
}

// A high-water mark: it never falls when memory is freed, so read it after the work of interest.
long peak_rss_kb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Takes a copy because it sorts. With 5 samples and share 0.5 the rank is 0.5 * 4 + 0.5 = 2.5, cut
// to 2: the third smallest. Share 0 gives the smallest and 1 the largest.
double percentile(std::vector<double> samples, double share)
{
    // Without this, size() - 1 would wrap round to a huge unsigned number.
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<size_t>(share * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(rank, samples.size() - 1)];
}

static double ms_of(std::int64_t ns)
{
    return static_cast<double>(ns) / 1e6;
}

void keep_nothing()
{
}

void warm_up(const Subject &subject, int frames)
{
    for (int i = 0; i < frames; ++i) {
        subject.keep();
        subject.frame();
    }
}

// The CPU readings enclose the wall readings, so the cost of getrusage stays out of the wall
// times. The mean divides by frames, which must be above zero.
void measure_frames(const Subject &subject, int warm_up_frames, int frames)
{
    warm_up(subject, warm_up_frames);
    std::vector<double> wall_ms;
    wall_ms.reserve(static_cast<size_t>(frames));
    std::int64_t cpu = 0;
    for (int i = 0; i < frames; ++i) {
        subject.keep();
        const std::int64_t cpu_start = cpu_ns();
        const std::int64_t start = wall_ns();
        subject.frame();
        wall_ms.push_back(ms_of(wall_ns() - start));
        cpu += cpu_ns() - cpu_start;
    }
    std::printf("median_ms=%.3f p99_ms=%.3f cpu_ms=%.3f\n", percentile(wall_ms, 0.5),
                percentile(wall_ms, 0.99), ms_of(cpu) / frames);
}

// The wall time at which SDL's tick counter turns to a new millisecond, and that tick: the
// moment a frame due at tick t is due is edge + (t - edge_tick) ms.
struct TickEdge {
    std::int64_t wall;
    std::uint32_t tick;
};

// Spins until the counter changes. A single reading could be almost a whole millisecond old, as
// much as the lateness measure_loop counts as late.
static TickEdge find_tick_edge()
{
    const std::uint32_t first = SDL_GetTicks();
    std::uint32_t tick = first;
    while (tick == first)
        tick = SDL_GetTicks();
    return {wall_ns(), tick};
}

static std::int64_t wall_at_tick(const TickEdge &edge, std::uint32_t tick)
{
    // The signed 32-bit difference lets a tick lie before the edge and survives a wrap of the
    // counter: from edge tick 4294967290 to tick 10 is 16 ticks, so 16000000 ns are added.
    return edge.wall + static_cast<std::int64_t>(static_cast<std::int32_t>(tick - edge.tick)) * 1000000;
}

// The schedule behind wait must be started before this call. Frame times leave out keep and the
// wait, while the CPU share covers the whole loop, both included.
void measure_loop(const Subject &subject, std::uint32_t (*wait)(), int frames)
{
    const TickEdge edge = find_tick_edge();
    int late_frames = 0;
    std::int64_t most_late = 0;
    std::vector<double> wall_ms;
    wall_ms.reserve(static_cast<size_t>(frames));
    const std::int64_t cpu_start = cpu_ns();
    const std::int64_t start = wall_ns();
    for (int i = 0; i < frames; ++i) {
        subject.keep();
        const std::int64_t frame_start = wall_ns();
        subject.frame();
        wall_ms.push_back(ms_of(wall_ns() - frame_start));
        const std::uint32_t due = wait();
        // Read as soon as the wait returns, so it shows both a frame that overran and a sleep that
        // lasted too long.
        const std::int64_t late = wall_ns() - wall_at_tick(edge, due);
        most_late = std::max(most_late, late);
        if (late > 1000000)
            ++late_frames;
    }
    // Half a second of CPU time over 2 seconds prints as 25.0; several busy threads can take the
    // share above 100.
    const double seconds = static_cast<double>(wall_ns() - start) / 1e9;
    std::printf("frames=%d late_frames=%d max_late_ms=%.3f seconds=%.2f cpu_share_pct=%.1f p99_ms=%.3f max_ms=%.3f\n",
                frames, late_frames, ms_of(most_late), seconds,
                100.0 * static_cast<double>(cpu_ns() - cpu_start) / 1e9 / seconds, percentile(wall_ms, 0.99),
                percentile(wall_ms, 1));
}

void report_start_up(std::int64_t parent_start_ns)
{
    std::printf("%.3f\n", ms_of(wall_ns() - parent_start_ns));
    // Output to a pipe is held in a buffer; the flush sends the line to the waiting parent now and
    // not at exit.
    std::fflush(stdout);
}

// The child's standard output comes back through a pipe; its own output goes nowhere else.
static double one_start_up(const std::vector<std::string> &arguments)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    // Taken before the fork, so the time includes the fork, the exec and the loading of the
    // program.
    const std::string start = std::to_string(wall_ns());
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::vector<char *> argv;
        static char self[] = "/proc/self/exe";
        argv.push_back(self);
        for (const std::string &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        // The start time goes last, after the mode's own arguments. The strings outlive the
        // pointers, since execv replaces the process while they are still in scope.
        argv.push_back(const_cast<char *>(start.c_str()));
        argv.push_back(nullptr);
        execv(self, argv.data());
        // Reached only when execv fails. Unlike exit, it does not flush the output buffers copied
        // from the parent, which would print their text twice.
        _exit(127);
    }
    // While the parent held this end open, a child that died without printing would leave the read
    // below waiting forever.
    close(out[1]);
    char text[64] = {0};
    // One byte is kept back so that text stays zero-terminated for atof.
    const ssize_t got = read(out[0], text, sizeof text - 1);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return got > 0 ? std::atof(text) : -1;
}

// A run that could not be timed enters as -1 and sorts first, so it shows up as min_ms=-1.0.
void measure_start_ups(int runs, const std::vector<std::string> &arguments)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(one_start_up(arguments));
    std::printf("start_up_ms=%.1f min_ms=%.1f max_ms=%.1f runs=%d\n", percentile(times, 0.5),
                percentile(times, 0), percentile(times, 1), runs);
}

void report_peak_rss()
{
    std::printf("peak_rss_kb=%ld\n", peak_rss_kb());
}

void open_floor_video(int &width, int &height)
{
    width = 800;
    height = 600;
    // What sscanf cannot read keeps its default: "1600" alone gives 1600 x 600.
    if (const char *size = std::getenv("KOLVANE_FLOOR_SIZE"))
        std::sscanf(size, "%dx%d", &width, &height);
    const char *full_screen = std::getenv("KOLVANE_FLOOR_FULL_SCREEN");
    const Uint32 flags = full_screen && std::string(full_screen) == "1" ? SDL_FULLSCREEN : 0;
    SDL_SetVideoMode(width, height, 0, SDL_HWSURFACE | SDL_OPENGL | SDL_ASYNCBLIT | flags);
    SDL_WM_SetCaption("Kolvane", nullptr);
}

static std::uint32_t next_floor_tick;

void start_floor_schedule()
{
    next_floor_tick = SDL_GetTicks() + 16;
}

// Steps from the due tick, not from now, so an overrun is caught up: due at 1016 but called at
// 1040, it returns 1016 without delay, and the next frame is due at 1032.
std::uint32_t wait_for_floor_frame()
{
    const std::uint32_t now = SDL_GetTicks();
    SDL_Delay(next_floor_tick > now ? next_floor_tick - now : 0);
    const std::uint32_t due = next_floor_tick;
    next_floor_tick += 16;
    return due;
}
