// The frame schedule, the full-screen recovery watch, and what a pass of the frame loop does
// about focus, minimising and a regained full screen.
#include "tests/screen_fixture.h"

#include <set>
#include <vector>

#include "app/loop.h"
#include "resources/pack.h"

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

using FrameLoop = ScreenTest;

std::uint8_t app_state_now;

std::uint8_t current_app_state()
{
    return app_state_now;
}

// Only a window that is visible without mouse and keyboard focus (application state exactly
// SDL_APPACTIVE) pauses the game, and it does so in every pass: a key release and a press cannot
// end that pause until the focus is back.
TEST_F(FrameLoop, LostFocusPausesTheGameInEveryPass)
{
    read_app_state = current_app_state;
    struct Case {
        std::uint8_t state;
        int pause_state;
    };
    const Case cases[] = {{SDL_APPACTIVE, 1},
                          {SDL_APPACTIVE | SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS, 0},
                          {SDL_APPACTIVE | SDL_APPMOUSEFOCUS, 0},
                          {SDL_APPACTIVE | SDL_APPINPUTFOCUS, 0},
                          {0, 0}};
    for (const Case &c : cases) {
        start_game("");
        app_state_now = c.state;
        run_frame();
        EXPECT_EQ(pause_state, c.pause_state) << int(c.state);
    }
    // In full screen the pointer stays in the window: the keyboard's focus gone is enough.
    const Case full_screen_cases[] = {{SDL_APPACTIVE, 1},
                                      {SDL_APPACTIVE | SDL_APPMOUSEFOCUS, 1},
                                      {SDL_APPACTIVE | SDL_APPINPUTFOCUS, 0},
                                      {SDL_APPACTIVE | SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS, 0},
                                      {SDL_APPMOUSEFOCUS, 0}};
    for (const Case &c : full_screen_cases) {
        start_game("");
        window_state.fullscreen = 1;
        app_state_now = c.state;
        run_frame();
        window_state.fullscreen = 0;
        EXPECT_EQ(pause_state, c.pause_state) << "full screen " << int(c.state);
    }
    window_state.recovery_state = 0;

    start_game("");
    app_state_now = SDL_APPACTIVE;
    run_frame();
    push_key(SDL_KEYUP, SDLK_a);
    run_frame();
    push_key(SDL_KEYDOWN, SDLK_a);
    run_frame();
    EXPECT_EQ(pause_state, 1);
    EXPECT_EQ(game.play_frames, 0);

    app_state_now = focused_app_state();
    push_key(SDL_KEYUP, SDLK_a);
    run_frame();
    push_key(SDL_KEYDOWN, SDLK_a);
    run_frame();
    EXPECT_EQ(pause_state, 0);
    run_frame();
    EXPECT_EQ(game.play_frames, 1);
}

int minimised;

int count_minimise()
{
    ++minimised;
    return 1;
}

// A minimise request, made directly or by the backquote key on any screen, pauses the game and
// minimises the window in the next pass, once.
TEST_F(FrameLoop, MinimiseRequestPausesAndMinimisesOnce)
{
    iconify_window = count_minimise;
    for (const char *on : {"", "intro", "game", "gameover"}) {
        SCOPED_TRACE(on);
        start_game("");
        screen = *on ? on : "game";
        if (screen == "intro")
            subscreen = "main";
        minimised = 0;
        if (*on) {
            hold_key(SDLK_BACKQUOTE);
            run_frame();
            let_go(SDLK_BACKQUOTE);
            drain_events();  // the release reaches no screen
            EXPECT_EQ(iconify_requested, 1);
            EXPECT_EQ(minimised, 0);
            pause_state = 0;
        } else {
            iconify_requested = 1;
        }
        run_frame();
        EXPECT_EQ(pause_state, 1);
        EXPECT_EQ(iconify_requested, 0);
        EXPECT_EQ(minimised, 1);
        run_frame();
        EXPECT_EQ(minimised, 1);
    }
    iconify_window = SDL_WM_IconifyWindow;
}

std::vector<Sprite *> catalogue()
{
    return {&back_sprite,  &intro_sprite,    &font1.sheet,      &bobcat36.sheet,  &tiles_sprite,
            &glow_sprite,  &particle_sprite, &particle2_sprite, &explosion_sprite};
}

// A full-screen window that was fully active, was left and became fully active again is
// re-created full screen at the end of that pass, and every picture and both fonts are loaded
// again from the game's graphics pack. In a window the same passes change nothing.
TEST_F(FrameLoop, RegainedFullScreenRecreatesTheWindowAndReloadsEveryPicture)
{
    program_dir = GAME_DIR "/";
    media_dir = "media/";
    load_pack_index(gfx_pack, "gfx.pak", "gfx.def");
    keep_gl_driver_loaded();
    read_app_state = current_app_state;
    for (int fullscreen : {0, 1}) {
        SCOPED_TRACE(fullscreen);
        window_state.fullscreen = fullscreen;
        window_state.recovery_state = 0;
        for (Sprite *sprite : catalogue())
            *sprite = Sprite{};
        font1.glyph_count = bobcat36.glyph_count = 0;
        for (std::uint8_t state : {focused_app_state(), std::uint8_t(0)}) {
            app_state_now = state;
            run_frame();
        }
        EXPECT_EQ(back_sprite.texture, 0u) << "nothing reloaded before the focus is back";
        app_state_now = focused_app_state();
        run_frame();
        std::set<GLuint> textures;
        for (Sprite *sprite : catalogue()) {
            if (glIsTexture(sprite->texture))
                textures.insert(sprite->texture);
        }
        EXPECT_EQ(textures.size(), fullscreen ? 9u : 0u);
        EXPECT_EQ(back_sprite.image_width, fullscreen ? 800 : 0);
        EXPECT_EQ(bobcat36.glyph_count > 0, fullscreen == 1);
        EXPECT_EQ((SDL_GetVideoSurface()->flags & SDL_FULLSCREEN) != 0, fullscreen == 1);
        EXPECT_EQ(window_state.recovery_state, 0);
    }
    // Back to the test window with the test pictures, for the tests after this one.
    recreate_window("Kolvane", 0);
    make_test_pictures();
    gfx_pack = PackIndex();
    program_dir = dir.path;
}

}  // namespace
