// The gamepad through SDL's own event queue: joystick events pushed as a pad would send them,
// whole frames run, and what the screens did with the keys they became.
#include "tests/screen_fixture.h"

#include <vector>

#include "app/loop.h"

namespace {

constexpr int button_a = 0;
constexpr int button_b = 1;
constexpr int button_back = 6;
constexpr int button_start = 7;

void push_joystick(SDL_Event event)
{
    SDL_PushEvent(&event);
}

void push_axis(int axis, int value)
{
    SDL_Event event{};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.type = SDL_JOYAXISMOTION;
    event.jaxis.axis = static_cast<Uint8>(axis);
    event.jaxis.value = static_cast<Sint16>(value);
    push_joystick(event);
}

void push_hat(Uint8 value)
{
    SDL_Event event{};
    event.type = SDL_JOYHATMOTION;
    event.jhat.type = SDL_JOYHATMOTION;
    event.jhat.value = value;
    push_joystick(event);
}

void push_button(int button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.type = event.type;
    event.jbutton.button = static_cast<Uint8>(button);
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    push_joystick(event);
}

void run_frames(int n)
{
    for (int i = 0; i < n; ++i)
        run_frame();
}

// A press and its release, a frame each.
void tap_button(int button)
{
    push_button(button, true);
    run_frame();
    push_button(button, false);
    run_frame();
}

void tap_hat(Uint8 direction, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        push_hat(direction);
        run_frame();
        push_hat(SDL_HAT_CENTERED);
        run_frame();
    }
}

bool drawn_in(const Rgba &p, bool yellow)
{
    return p.r > 200 && p.g > 200 && (yellow ? p.b < 60 : p.b > 200);
}

}  // namespace

using Gamepad = ScreenTest;

TEST_F(Gamepad, HatLeftMovesTheBlockAsTheHeldArrowDoesUntilReleased)
{
    start_game("");
    push_hat(SDL_HAT_LEFT);
    run_frames(4);
    EXPECT_EQ(block.column, 9);
    EXPECT_TRUE(key_held(SDLK_LEFT));
    run_frames(1);
    EXPECT_EQ(block.column, 8);
    run_frames(4);
    EXPECT_EQ(block.column, 7);
    push_hat(SDL_HAT_CENTERED);
    run_frames(12);
    EXPECT_EQ(block.column, 7);
    EXPECT_FALSE(key_held(SDLK_LEFT));
}

// Up turns the colours one way (as the up arrow), B the other way (as the down arrow), once
// per push however long it is held.
TEST_F(Gamepad, StickUpAndBTurnTheBlockOncePerPush)
{
    start_game("");
    for (int i = 0; i < 4; ++i)
        block.colours[i] = i;
    push_axis(1, -32768);
    run_frames(20);
    EXPECT_EQ(block.colours[0], 1);
    EXPECT_EQ(block.colours[3], 0);
    push_axis(1, 0);
    push_button(button_b, true);
    run_frames(20);
    EXPECT_EQ(block.colours[0], 0);
    EXPECT_EQ(block.colours[1], 1);
    EXPECT_EQ(block.colours[3], 3);
    push_button(button_b, false);
    run_frames(2);
}

TEST_F(Gamepad, ADropsTheBlock)
{
    start_game("");
    block.row = 1;
    push_button(button_a, true);
    run_frames(5);
    EXPECT_EQ(subscreen, "spada_klocek");
    EXPECT_TRUE(key_held(SDLK_SPACE));
    push_button(button_a, false);
    run_frame();
    EXPECT_FALSE(key_held(SDLK_SPACE));
}

// Start is 7 on a pad of 11 buttons and 9 on one of 13: it pauses, and after its release a
// press resumes. Back is 6 or 8: Escape back to the main page, which does not quit on it.
// Other buttons do nothing.
TEST_F(Gamepad, StartPausesAndResumesAndBackReturnsToTheMenu)
{
    for (int start : {button_start, 9}) {
        SCOPED_TRACE(start);
        set_pad_layout(start == 9 ? 13 : 11, 6, 1);
        start_game("");
        push_button(start, true);
        run_frames(5);
        EXPECT_EQ(pause_state, 1);
        push_button(start, false);
        run_frame();
        EXPECT_EQ(pause_state, 2);
        push_button(start, true);
        run_frame();
        EXPECT_EQ(pause_state, 0);
        push_button(start, false);
        run_frame();
    }
    for (int back : {button_back, 8}) {
        SCOPED_TRACE(back);
        set_pad_layout(back == 8 ? 13 : 11, 6, 1);
        start_game("");
        push_button(back, true);
        run_frame();
        EXPECT_EQ(screen, "intro");
        EXPECT_EQ(subscreen, "main");
        run_frames(3);
        push_button(back, false);
        run_frames(2);
        EXPECT_EQ(running, 1);
        EXPECT_EQ(subscreen, "main");
    }
    start_game("");
    for (int other : {2, 3, 4, 5, 10, 31}) {
        push_button(other, true);
        run_frames(4);
        push_button(other, false);
        run_frame();
    }
    EXPECT_EQ(pause_state, 0);
    EXPECT_EQ(screen, "game");
    EXPECT_EQ(pending_events(), 0);
}

// Down moves the menus' focus, A acts on it, B leaves the options page, Start acts too.
TEST_F(Gamepad, MenusAreDrivenByDirectionsAAndB)
{
    tap_hat(SDL_HAT_DOWN, 3);
    menu_screen();
    EXPECT_TRUE(drawn_in(read_screen_pixel(400, 176), true)) << "\"options\" focused";
    tap_button(button_a);
    EXPECT_EQ(subscreen, "options");
    tap_hat(SDL_HAT_DOWN, 3);
    tap_button(button_a);
    EXPECT_EQ(settings.music_off, 1);
    tap_button(button_b);
    EXPECT_EQ(subscreen, "main");
    EXPECT_EQ(read_whole_file(settings_path), "0\n1\n0\n1\n");
    EXPECT_EQ(running, 1);
    tap_hat(SDL_HAT_DOWN, 2);
    tap_button(button_start);
    EXPECT_EQ(screen, "game");
    EXPECT_EQ(play_mode, "tutorial");
}

// The block font's letters are 20 wide: the name and the picked letter after it are centred
// together on x = 400 at y = 190, the name in yellow, the letter in white.
TEST_F(Gamepad, NameIsSpelledWithTheLetterPickerAndCommittedWithStart)
{
    start_game("");
    game.score = 1000;
    screen = "gameover";
    run_frame();
    game_over_screen();
    EXPECT_FALSE(drawn_in(read_screen_pixel(400, 206), false)) << "no picked letter before the pad";

    tap_hat(SDL_HAT_UP);  // "b"
    game_over_screen();
    EXPECT_TRUE(drawn_in(read_screen_pixel(395, 206), false));
    tap_button(button_a);
    EXPECT_EQ(entered_name, "b");
    game_over_screen();
    EXPECT_TRUE(drawn_in(read_screen_pixel(385, 206), true)) << "the name";
    EXPECT_TRUE(drawn_in(read_screen_pixel(405, 206), false)) << "the picked letter after it";

    tap_hat(SDL_HAT_UP, 13);  // "o"
    tap_hat(SDL_HAT_RIGHT);
    tap_hat(SDL_HAT_DOWN, 13);  // "b"
    tap_button(button_a);
    EXPECT_EQ(entered_name, "bob");
    tap_button(button_b);
    tap_hat(SDL_HAT_LEFT);
    EXPECT_EQ(entered_name, "b");
    push_key(SDL_KEYUP, SDLK_o);  // the keyboard alongside
    run_frame();
    tap_button(button_a);
    EXPECT_EQ(entered_name, "bob");
    // Down from "b": "a", then the symbols ` _ ^ ] \ [, the blank, and round to "z".
    tap_hat(SDL_HAT_DOWN, 8);
    tap_button(button_a);
    tap_hat(SDL_HAT_DOWN);
    tap_hat(SDL_HAT_RIGHT);
    EXPECT_EQ(entered_name, "bob z");

    tap_button(button_start);
    EXPECT_EQ(screen, "intro");
    EXPECT_EQ(subscreen, "highscore");
    HighScoreTable saved;
    load_high_scores(saved);
    EXPECT_EQ(saved.entries[0].name, "bob z");
    EXPECT_EQ(saved.entries[0].score, 1000);
}

// Pushed beyond a third of the range (32768 / 3), released below a sixth (32768 / 6), and in
// between as it was; a swing across the middle lets go of one side and pushes the other.
TEST_F(Gamepad, StickCountsAsPushedBeyondAThirdAndReleasedBelowASixth)
{
    subscreen = "options";  // a page on which left and right do nothing
    struct Case {
        int value;
        bool left, right;
    };
    const Case cases[] = {{10922, false, false}, {10923, false, true},  {5462, false, true},
                          {5461, false, false},  {-10922, false, false}, {-10923, true, false},
                          {-5462, true, false},  {32767, false, true},  {-32768, true, false},
                          {0, false, false}};
    for (const Case &c : cases) {
        push_axis(0, c.value);
        run_frame();
        EXPECT_EQ(key_held(SDLK_LEFT), c.left) << c.value;
        EXPECT_EQ(key_held(SDLK_RIGHT), c.right) << c.value;
    }
    EXPECT_EQ(subscreen, "options");
}

// A ends the victory screen as a key does; its release comes in the name entry, where it adds
// nothing and commits nothing.
TEST_F(Gamepad, AEndsTheVictoryScreenAndItsReleaseLeavesTheNameEntryAlone)
{
    start_game("");
    game.score = 1000;
    screen = "koniecgry";
    victory_frames = 61;
    push_button(button_a, true);
    run_frame();
    EXPECT_EQ(screen, "gameover");
    push_button(button_a, false);
    run_frames(3);
    EXPECT_EQ(screen, "gameover");
    EXPECT_EQ(entered_name, "");
    EXPECT_FALSE(key_held(SDLK_RETURN));
}

// A joystick event is the input layer's, also without a whole frame (menu_screen alone): the
// menu takes the key behind it, and a button that does nothing leaves nothing for the screens.
TEST_F(Gamepad, JoystickEventsDoNotTakeAScreensEvent)
{
    push_button(3, true);
    push_key(SDL_KEYDOWN, SDLK_DOWN);
    menu_screen();
    EXPECT_TRUE(drawn_in(read_screen_pixel(400, 56), true)) << "\"new game\" focused";
    EXPECT_EQ(pending_events(), 0);
}
