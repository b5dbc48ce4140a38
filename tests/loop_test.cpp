// The frame schedule and the full-screen recovery watch.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "app/loop.h"
#include "core/state.h"
#include "render/window.h"

namespace {

TEST(Schedule, MsUntilIsZeroOnceTheDeadlinePassed)
{
    EXPECT_EQ(ms_until_at(116, 100), 16u);
    EXPECT_EQ(ms_until_at(100, 100), 0u);
    EXPECT_EQ(ms_until_at(100, 140), 0u);
    EXPECT_EQ(ms_until_at(5, 0xFFFFFFF0u), 0u);  // unsigned comparison, no wrap-around wait
}

// A pass that takes 100 ms is followed by five passes that do not wait; the sixth waits
// 12 ms and the loop is back on its absolute schedule.
TEST(Schedule, CatchesUpAfterAnOverrunWithoutSkippingFrames)
{
    const std::uint32_t start = 1000;
    next_frame_ticks = start + frame_ms;
    EXPECT_EQ(next_wait(start + 100), 0u);
    for (int pass = 0; pass < 5; ++pass)
        EXPECT_EQ(next_wait(start + 100), 0u) << "pass " << pass;
    EXPECT_EQ(next_wait(start + 100), 12u);
    EXPECT_EQ(next_frame_ticks, start + 8 * frame_ms);
    EXPECT_EQ(next_wait(start + 112), 16u);
}

struct StallCase {
    const char *what;
    std::uint32_t due;    // next_frame_ticks before the call
    std::uint32_t now;
    std::uint32_t wait;
    std::uint32_t next_due;
    std::uint32_t wait_after;  // the next call, at now + wait
};

// Up to 250 ms behind, the loop catches up on its old schedule; further behind, or after a
// wrap of the tick counter, the schedule starts again at now instead of running flat out
// (or waiting for 49 days) until it is caught up.
TEST(Schedule, StartsAfreshAfterAStall)
{
    const std::uint32_t due = 5000;
    const StallCase cases[] = {
        {"100 ms behind", due, due + 100, 0, due + frame_ms, 0},
        {"249 ms behind", due, due + 249, 0, due + frame_ms, 0},
        {"250 ms behind", due, due + 250, 0, due + frame_ms, 0},
        {"251 ms behind", due, due + 251, 0, due + 251 + frame_ms, frame_ms},
        {"ten minutes behind", due, due + 600000, 0, due + 600000 + frame_ms, frame_ms},
        {"11 ms behind across the wrap", 0xFFFFFFF8u, 3, 0, 8, 5},
        {"due 15 ms ahead across the wrap", 8, 0xFFFFFFF9u, 15, 24, frame_ms},
        {"400 ms behind across the wrap", 0xFFFFFFF0u, 384, 0, 384 + frame_ms, frame_ms},
        {"due far ahead, as after a stall of weeks", due + 100000, due, 0, due + frame_ms, frame_ms},
    };
    for (const StallCase &c : cases) {
        SCOPED_TRACE(c.what);
        next_frame_ticks = c.due;
        EXPECT_EQ(next_wait(c.now), c.wait);
        EXPECT_EQ(next_frame_ticks, c.next_due);
        EXPECT_EQ(next_wait(c.now + c.wait), c.wait_after);
    }
}

// After a pass stalled for ten minutes the game runs at its own speed at once: the frames of
// the next second start 16 ms apart, 63 of them.
TEST(Schedule, RunsAtItsOwnSpeedRightAfterALongStall)
{
    next_frame_ticks = 1000 + frame_ms;
    std::uint32_t now = 1000 + 600000;
    now += next_wait(now);
    int frames = 0;
    for (const std::uint32_t end = now + 1000; now < end && frames < 1000; ++frames)
        now += next_wait(now);
    EXPECT_EQ(frames, 63);
}

std::vector<std::uint8_t> app_states;
std::size_t app_state_reads;

std::uint8_t scripted_app_state()
{
    const std::uint8_t state = app_states[app_state_reads < app_states.size() ? app_state_reads : app_states.size() - 1];
    ++app_state_reads;
    return state;
}

// Feeds one application state per call of fullscreen_regained and collects the answers.
std::vector<int> regained_over(const std::vector<std::uint8_t> &states, int fullscreen)
{
    read_app_state = scripted_app_state;
    window_state.fullscreen = fullscreen;
    window_state.recovery_state = 0;
    std::vector<int> answers;
    for (std::uint8_t state : states) {
        app_states.assign(1, state);
        app_state_reads = 0;
        answers.push_back(fullscreen_regained());
    }
    return answers;
}

TEST(FullscreenRegained, OnceAfterLeavingAndComingBack)
{
    const std::uint8_t all = SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS | SDL_APPACTIVE;
    const std::uint8_t visible = SDL_APPACTIVE;
    const std::uint8_t hidden = 0;
    EXPECT_EQ(regained_over({all, all, hidden, hidden, all, all}, 1),
              (std::vector<int>{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(regained_over({all, visible, all, hidden, all}, 1),
              (std::vector<int>{0, 0, 1, 0, 0}));
    // Never fully active yet: leaving does not count.
    EXPECT_EQ(regained_over({visible, hidden, visible}, 1), (std::vector<int>{0, 0, 0}));
    // In a window nothing is ever reported.
    EXPECT_EQ(regained_over({all, hidden, all}, 0), (std::vector<int>{0, 0, 0}));
    read_app_state = SDL_GetAppState;
}

}  // namespace
