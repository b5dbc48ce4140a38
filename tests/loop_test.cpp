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
