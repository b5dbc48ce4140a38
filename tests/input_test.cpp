// The input layer through the real screens: scripts of events posted frame by frame, as the
// keyboard and the pad send them on either SDL 1.2, and where each screen ends up.
#include "tests/screen_fixture.h"

#include <functional>
#include <string>
#include <vector>

#include "app/loop.h"
#include "core/view.h"

namespace {

// One thing the player does, posted as SDL posts it.
struct Post {
    enum Kind { press, release, button_down, button_up, hat, axis, motion } kind;
    int code;
    int value = 0;
};

// Before the posts, an optional change of the game's own state (a game ending, a page opened);
// then the posts, then whole frames.
struct Step {
    std::function<void()> before;
    std::vector<Post> posts;
    int frames;
};

// Where the script must end; a null text or a -1 is not checked.
struct Outcome {
    const char *screen;
    const char *subscreen;
    int running;
    const char *name = nullptr;
    int column = -1;
    int paused = -1;
};

struct Script {
    const char *what;
    std::function<void()> start;
    std::vector<Step> steps;
    Outcome outcome;
    int pad_buttons = 11, pad_axes = 6, pad_hats = 1;
};

void post(const Post &p)
{
    SDL_Event event{};
    switch (p.kind) {
    case Post::press:
    case Post::release:
        push_key(p.kind == Post::press ? SDL_KEYDOWN : SDL_KEYUP, static_cast<SDLKey>(p.code));
        return;
    case Post::button_down:
    case Post::button_up:
        event.type = p.kind == Post::button_down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        event.jbutton.button = static_cast<Uint8>(p.code);
        event.jbutton.state = p.kind == Post::button_down ? SDL_PRESSED : SDL_RELEASED;
        break;
    case Post::hat:
        event.type = SDL_JOYHATMOTION;
        event.jhat.value = static_cast<Uint8>(p.code);
        break;
    case Post::axis:
        event.type = SDL_JOYAXISMOTION;
        event.jaxis.axis = static_cast<Uint8>(p.code);
        event.jaxis.value = static_cast<Sint16>(p.value);
        break;
    case Post::motion:
        push_motion(p.code, p.value);
        return;
    }
    SDL_PushEvent(&event);
}

Post press(SDLKey key) { return {Post::press, key}; }
Post release(SDLKey key) { return {Post::release, key}; }
Post button_down(int button) { return {Post::button_down, button}; }
Post button_up(int button) { return {Post::button_up, button}; }
Post hat(Uint8 value) { return {Post::hat, value}; }
Post axis(int number, int value) { return {Post::axis, number, value}; }
Post motion(int x, int y) { return {Post::motion, x, y}; }

void play(int score)
{
    play_mode.clear();
    new_game();
    game.score = score;
    screen = "game";
}

// The play screen hands over to the game-over screen, as new_block does when a game ends.
void end_game()
{
    screen = "gameover";
}

void open_page(const char *page)
{
    screen = "intro";
    subscreen = page;
}

// Level 8 completed: the victory screen, past the 60 frames in which keys are ignored.
void win(int score)
{
    play(score);
    screen = "koniecgry";
    victory_frames = 61;
}

constexpr int button_a = 0;
constexpr int pad_back_11 = 6, pad_start_11 = 7, guide_11 = 8, left_stick_11 = 9;
constexpr int l2_13 = 6, r2_13 = 7, select_13 = 8, start_13 = 9;

// The items of the main page under the pointer: "options" at y = 160 (block font, 32 high).
constexpr int options_x = 400, options_y = 176;

const std::vector<Script> &scripts()
{
    static const std::vector<Script> table = {
        // 1: Escape leaves the options page and the main page runs in the same frame. After
        // the new window sdl12-compat posts the still-held key again as a press (its
        // auto-repeat); classic SDL only marks it held.
        {"Escape held through leaving the options page, pressed again by auto-repeat",
         [] { open_page("options"); },
         {{{}, {press(SDLK_ESCAPE)}, 1}, {{}, {}, 3}, {{}, {press(SDLK_ESCAPE)}, 3}, {{}, {release(SDLK_ESCAPE)}, 2}},
         {"intro", "main", 1}},
        {"Escape's release lost with the new window: a press a second later quits",
         [] { open_page("options"); },
         {{{}, {press(SDLK_ESCAPE)}, 1}, {{}, {}, 62}, {{}, {press(SDLK_ESCAPE)}, 1}},
         {"intro", "main", 0}},
        {"after its release a new Escape on the main page quits",
         [] { open_page("options"); },
         {{{}, {press(SDLK_ESCAPE)}, 1}, {{}, {release(SDLK_ESCAPE)}, 2}, {{}, {press(SDLK_ESCAPE)}, 1}},
         {"intro", "main", 0}},

        // 2: a key (or the pad's A) held until after the game-over pause.
        {"space held through the game-over pause",
         [] { play(0); },
         {{{}, {press(SDLK_SPACE)}, 1}, {end_game, {}, 190}, {{}, {release(SDLK_SPACE)}, 3}},
         {"intro", "highscore", 1}},
        {"the pad's A held through the game-over pause",
         [] { play(0); },
         {{{}, {button_down(button_a)}, 1}, {end_game, {}, 190}, {{}, {button_up(button_a)}, 3}},
         {"intro", "highscore", 1}},
        {"a tap still queued when the game-over pause ends",
         [] { play(0); },
         {{end_game, {}, 100}, {{}, {press(SDLK_a), release(SDLK_a)}, 90}},
         {"intro", "highscore", 1}},

        // 3: the key that ends the victory screen, released later; sdl12-compat posted the
        // release even where a screen had cleared the key's state.
        {"a letter ending the victory screen, released in the name entry",
         [] { win(1000); },
         {{{}, {press(SDLK_a)}, 4}, {{}, {release(SDLK_a)}, 3}, {{}, {release(SDLK_b)}, 1}},
         {"gameover", "", 1, "b"}},
        {"Return ending the victory screen, released in the name entry",
         [] { win(1000); },
         {{{}, {press(SDLK_RETURN)}, 4}, {{}, {release(SDLK_RETURN)}, 3}},
         {"gameover", "", 1, ""}},

        // 4: the space bar of the last drop, released as the name entry starts.
        {"space released after a qualifying game ends",
         [] { play(1000); },
         {{{}, {press(SDLK_SPACE)}, 1}, {end_game, {release(SDLK_SPACE)}, 3}, {{}, {release(SDLK_t)}, 1}},
         {"gameover", "", 1, "t"}},

        // 5: taps between two held-key frames (every 4th frame).
        {"a tap of Left between two held-key frames moves the block once",
         [] { play(0); game.key_repeat = 1; },
         {{{}, {press(SDLK_LEFT)}, 1}, {{}, {release(SDLK_LEFT)}, 12}},
         {"game", "", 1, nullptr, 8}},
        {"the pad's Start tapped for two frames pauses",
         [] { play(0); game.key_repeat = 0; },
         {{{}, {button_down(pad_start_11)}, 2}, {{}, {button_up(pad_start_11)}, 4}},
         {"game", "", 1, nullptr, -1, 1}},
        {"a tap while paused does not act once the pause is over",
         [] { play(0); pause_state = 2; },
         {{{}, {press(SDLK_LEFT)}, 1}, {{}, {release(SDLK_LEFT)}, 20}},
         {"game", "", 1, nullptr, 9, 0}},

        // 6: Return, keypad Enter and the pad's A on the item the mouse highlights.
        {"Return on the item under the mouse",
         [] { open_page("main"); },
         {{{}, {motion(options_x, options_y)}, 1}, {{}, {press(SDLK_RETURN)}, 1}},
         {"intro", "options", 1}},
        {"keypad Enter on the item under the mouse",
         [] { open_page("main"); },
         {{{}, {motion(options_x, options_y)}, 1}, {{}, {press(SDLK_KP_ENTER)}, 1}},
         {"intro", "options", 1}},
        {"the pad's A on the item under the mouse",
         [] { open_page("main"); },
         {{{}, {motion(options_x, options_y)}, 1}, {{}, {button_down(button_a)}, 1}},
         {"intro", "options", 1}},

        {"the pointer in a window twice the picture's size",
         [] { open_page("main"); picture_view = fit_picture(1600, 1200); },
         // push_motion posts it at the window's pixels, twice the picture's here.
         {{{}, {motion(options_x, options_y)}, 1}, {{}, {press(SDLK_RETURN)}, 1}},
         {"intro", "options", 1}},

        // 8: the pad's layouts, as SDL numbers an event device's buttons.
        {"Guide and the left-stick click of an 11-button pad do nothing in play",
         [] { play(0); },
         {{{}, {button_down(guide_11)}, 6}, {{}, {button_up(guide_11)}, 1},
          {{}, {button_down(left_stick_11)}, 6}, {{}, {button_up(left_stick_11)}, 1}},
         {"game", "", 1, nullptr, -1, 0}},
        {"Back of an 11-button pad leaves the game",
         [] { play(0); },
         {{{}, {button_down(pad_back_11)}, 1}},
         {"intro", "main", 1}},
        {"L2 and R2 of a 13-button pad do nothing in play",
         [] { play(0); },
         {{{}, {button_down(l2_13)}, 6}, {{}, {button_up(l2_13)}, 1}, {{}, {button_down(r2_13)}, 6},
          {{}, {button_up(r2_13)}, 1}},
         {"game", "", 1, nullptr, -1, 0},
         13},
        {"Start of a 13-button pad pauses",
         [] { play(0); game.key_repeat = 0; },
         {{{}, {button_down(start_13)}, 6}, {{}, {button_up(start_13)}, 1}},
         {"game", "", 1, nullptr, -1, 1},
         13},
        {"Select of a 13-button pad leaves the game",
         [] { play(0); },
         {{{}, {button_down(select_13)}, 1}},
         {"intro", "main", 1},
         13},
        {"a D-pad as the last two axes of a pad without a hat steers",
         [] { play(0); game.key_repeat = 4; },
         {{{}, {axis(6, -32767)}, 1}, {{}, {axis(6, 0)}, 8}},
         {"game", "", 1, nullptr, 8},
         11, 8, 0},
        {"last two axes that pass between 0 and their ends are not a D-pad",
         [] { play(0); game.key_repeat = 4; },
         {{{}, {axis(4, 16000)}, 1}, {{}, {axis(4, 32767)}, 8}},
         {"game", "", 1, nullptr, 9},
         11, 6, 0},
        {"a pad direction leaves the credits page",
         [] { open_page("credits"); },
         {{{}, {hat(SDL_HAT_DOWN)}, 1}},
         {"intro", "main", 1}},
        {"a pad direction leaves the high-score page",
         [] { open_page("highscore"); },
         {{{}, {axis(0, 32767)}, 1}},
         {"intro", "main", 1}},
    };
    return table;
}

}  // namespace

using Input = ScreenTest;

TEST_F(Input, ScriptsEndWhereThePlayerMeantThem)
{
    for (const Script &s : scripts()) {
        SCOPED_TRACE(s.what);
        reset_input();
        set_pad_layout(s.pad_buttons, s.pad_axes, s.pad_hats);
        picture_view = fit_picture(picture_width, picture_height);
        running = 1;
        pause_state = 0;
        victory_frames = 0;
        forget_focus();
        s.start();
        for (const Step &step : s.steps) {
            if (step.before)
                step.before();
            for (const Post &p : step.posts)
                post(p);
            for (int frame = 0; frame < step.frames; ++frame)
                run_frame();
        }
        const Outcome &o = s.outcome;
        EXPECT_EQ(screen, o.screen);
        EXPECT_EQ(subscreen, o.subscreen);
        EXPECT_EQ(running, o.running);
        EXPECT_TRUE(!o.name || entered_name == o.name) << "name \"" << entered_name << "\"";
        EXPECT_TRUE(o.column < 0 || block.column == o.column) << "column " << block.column;
        EXPECT_TRUE(o.paused < 0 || (pause_state != 0) == (o.paused != 0)) << "pause_state " << pause_state;
        drain_events();
    }
    picture_view = fit_picture(picture_width, picture_height);
}
