// Clocks, frame statistics and the measuring modes shared by the game's bench and the floors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr double frame_budget_ms = 16.0;

// Monotonic wall time, and the CPU time of every thread of this process, in nanoseconds.
std::int64_t wall_ns();
std::int64_t cpu_ns();
// The largest resident set this process has had, in kilobytes.
long peak_rss_kb();

// The value below which the given share (0..1) of the samples lie (nearest rank).
double percentile(std::vector<double> samples, double share);

// What a measuring mode runs: keep is called before each frame, outside the frame's
// timing; frame is everything between two waits, the buffer swap included.
struct Subject {
    void (*keep)();
    void (*frame)();
};
// A keep for a subject with nothing to keep between frames.
void keep_nothing();

// Runs frames of the subject back to back, unmeasured: the scene's first frames drawn.
void warm_up(const Subject &subject, int frames);
// Runs frames back to back and prints the median and 99th percentile of their wall time and
// their mean CPU time, all in milliseconds.
void measure_frames(const Subject &subject, int warm_up_frames, int frames);
// Runs frames on the 16 ms schedule, waiting with wait (which returns the SDL tick the next
// frame is due at), and prints the frames started more than 1 ms late, the largest
// lateness in milliseconds, the share of one core the process used, and the 99th percentile
// and the largest of the frames' wall times in milliseconds.
void measure_loop(const Subject &subject, std::uint32_t (*wait)(), int frames);
// Prints the wall time from parent_start_ns (a wall_ns reading in the parent) to now.
void report_start_up(std::int64_t parent_start_ns);
// Starts this program runs times as "<program> <arguments> <start time>", each timed from
// just before its fork, and prints the median of the start-up times they report.
void measure_start_ups(int runs, const std::vector<std::string> &arguments);
void report_peak_rss();

// Opens a floor's window with the game's video flags: 800 x 600, or the size KOLVANE_FLOOR_SIZE
// gives ("1600x1200"); full screen when KOLVANE_FLOOR_FULL_SCREEN is 1. Gives its size.
void open_floor_video(int &width, int &height);
// A floor's schedule, the game's: frames due every 16 ms from the first, never skipped.
// start_floor_schedule makes the first frame due 16 ms from now; wait_for_floor_frame waits
// until the next frame is due and returns the tick it was due at.
void start_floor_schedule();
std::uint32_t wait_for_floor_frame();
