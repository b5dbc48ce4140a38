// The player's controls: "controls.dat" good and damaged, the bound keys and pad inputs acting
// through the real play screen, and the controls page of the menu.
#include "tests/screen_fixture.h"

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "app/loop.h"
#include "core/log.h"
#include "render/window.h"
#include "screens/controls_page.h"

namespace {

bool same_controls(const Controls &a, const Controls &b)
{
    for (int i = 0; i < action_count; ++i)
        if (a.keys[i] != b.keys[i] || a.pads[i] != b.pads[i])
            return false;
    return a.touch.gestures == b.touch.gestures && a.touch.left_handed == b.touch.left_handed
           && a.touch.vibration_off == b.touch.vibration_off;
}

// The default controls with drop on x and pause on pad A (Start, which pause had, goes to drop).
Controls remapped()
{
    Controls bound = default_controls();
    bind_key(bound, action_drop, SDLK_x);
    bind_pad(bound, action_pause, pad_a);
    return bound;
}

const char *const default_text = "left 276 left\nright 275 right\nturn-ccw 273 up\nturn-cw 274 down\n"
                                 "drop 32 a\npause 112 start\nmenu 27 back\n";

TEST(ControlsFile, WritesOneLinePerActionAndReadsItBack)
{
    TempDir dir;
    controls_path = dir.path + "controls.dat";
    save_controls(default_controls());
    EXPECT_EQ(read_whole_file(controls_path), default_text);
    save_controls(remapped());
    EXPECT_FALSE(controls_save_failed);
    EXPECT_EQ(read_whole_file(controls_path), "left 276 left\nright 275 right\nturn-ccw 273 up\nturn-cw 274 down\n"
                                              "drop 120 start\npause 112 a\nmenu 27 back\n");
    Controls read{};
    load_controls(read);
    EXPECT_TRUE(same_controls(read, remapped()));
}

// The touch choices add their line only when they are not the defaults, so a file of keys and pad
// alone reads and writes as before.
TEST(ControlsFile, TouchChoicesHaveALineOfTheirOwnOnlyWhenChosen)
{
    struct Case {
        TouchChoices touch;
        const char *line;
    };
    const Case cases[] = {
        {{false, false, false}, ""},
        {{true, false, false}, "touch gestures right on\n"},
        {{false, true, true}, "touch buttons left off\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        TempDir dir;
        controls_path = dir.path + "controls.dat";
        Controls chosen = remapped();
        chosen.touch = c.touch;
        save_controls(chosen);
        const std::string remapped_text = controls_text(remapped());
        EXPECT_EQ(read_whole_file(controls_path), remapped_text + c.line);
        Controls read = default_controls();
        load_controls(read);
        EXPECT_TRUE(same_controls(read, chosen));
    }
}

// Anything but a whole file as the game writes it gives the defaults and one line in the log;
// a missing file gives them silently.
TEST(ControlsFile, DamagedFileGivesTheDefaultsAndOneLogLine)
{
    const std::string swapped_lines = "right 275 right\nleft 276 left\nturn-ccw 273 up\nturn-cw 274 down\n"
                                      "drop 32 a\npause 112 start\nmenu 27 back\n";
    auto with = [](const std::string &from, const std::string &to) {
        std::string text = default_text;
        return text.replace(text.find(from), from.size(), to);
    };
    struct Case {
        const char *what;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"random bytes", std::string("\x00\xff\x13 drop", 8)},
        {"a line missing", with("pause 112 start\n", "")},
        {"lines out of order", swapped_lines},
        {"a word more", std::string(default_text) + "x"},
        {"an unknown pad input", with("drop 32 a", "drop 32 x")},
        {"a key code that is no number", with("drop 32", "drop space")},
        {"a key code past SDL's", with("drop 32", "drop 323")},
        {"a negative key code", with("drop 32", "drop -1")},
        {"the backquote", with("drop 32", "drop 96")},
        {"caps lock", with("drop 32", "drop 301")},
        {"one key twice", with("drop 32", "drop 276")},
        {"one pad input twice", with("drop 32 a", "drop 32 left")},
        {"the menu without the pad's back", with("drop 32 a\npause 112 start\nmenu 27 back",
                                                  "drop 32 back\npause 112 start\nmenu 27 a")},
        {"more than 4096 bytes", std::string(default_text) + std::string(5000, ' ')},
        {"a touch line cut short", std::string(default_text) + "touch gestures left"},
        {"a touch line with an unknown word", std::string(default_text) + "touch swipes right on\n"},
        {"a word after the touch line", std::string(default_text) + "touch gestures right on\nx"},
        {"a touch line before the actions", "touch gestures right on\n" + std::string(default_text)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        controls_path = dir.path + "controls.dat";
        log_stream.close();
        open_log(dir.path);
        write_file(controls_path, c.text);
        Controls read = remapped();
        load_controls(read);
        EXPECT_TRUE(same_controls(read, default_controls()));
        EXPECT_EQ(read_whole_file(dir.path + "log.txt"), "Damaged controls.dat, default controls used\n");
    }

    TempDir dir;
    controls_path = dir.path + "controls.dat";
    log_stream.close();
    open_log(dir.path);
    Controls read = remapped();
    load_controls(read);
    EXPECT_TRUE(same_controls(read, default_controls())) << "missing";
    mkdir(controls_path.c_str(), 0700);
    load_controls(read);
    EXPECT_TRUE(same_controls(read, default_controls())) << "a folder";
    EXPECT_EQ(read_whole_file(dir.path + "log.txt"), "Unable to read controls.dat Invalid argument, default controls used\n");
    log_stream.close();
}

// What the player does in a case: a key, or a pad button or hat direction, held for five frames.
struct Press {
    enum Kind { key, button, hat } kind;
    int code;
};

void post_press(const Press &press, bool down)
{
    SDL_Event event{};
    if (press.kind == Press::key) {
        push_key(down ? SDL_KEYDOWN : SDL_KEYUP, static_cast<SDLKey>(press.code));
        return;
    }
    if (press.kind == Press::button) {
        event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        event.jbutton.button = static_cast<Uint8>(press.code);
        event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    } else {
        event.type = SDL_JOYHATMOTION;
        event.jhat.value = static_cast<Uint8>(down ? press.code : SDL_HAT_CENTERED);
    }
    SDL_PushEvent(&event);
}

enum class Effect { nothing, moved_left, turned_ccw, turned_cw, dropped, paused, menu };

const char *effect_name(Effect effect)
{
    static const char *const names[] = {"nothing", "moved left", "turned ccw", "turned cw", "dropped", "paused", "menu"};
    return names[static_cast<int>(effect)];
}

// What five frames of the game did: the block starts in column 9 of row 1 with colours 0 to 3.
Effect observed_effect()
{
    if (screen != "game")
        return Effect::menu;
    if (pause_state != 0)
        return Effect::paused;
    if (subscreen == "spada_klocek")
        return Effect::dropped;
    if (block.column < 9)
        return Effect::moved_left;
    if (block.colours[0] == 1)
        return Effect::turned_ccw;
    if (block.colours[0] == 3)
        return Effect::turned_cw;
    return Effect::nothing;
}

constexpr Press key_a{Press::key, SDLK_a};
constexpr Press pad_button_a{Press::button, 0};
constexpr Press pad_button_b{Press::button, 1};
constexpr Press pad_button_start{Press::button, 7};
constexpr Press pad_button_back{Press::button, 6};

using ControlsInPlay = ScreenTest;

// The play screen acts on the bound keys and pad inputs, on the same frames as on the defaults.
TEST_F(ControlsInPlay, BoundKeysAndPadInputsActAsTheirActions)
{
    struct Case {
        const char *what;
        std::function<void()> bind;
        Press press;
        Effect effect;
    };
    const Case cases[] = {
        {"moved: a moves left", [] { bind_key(controls, action_left, SDLK_a); }, key_a, Effect::moved_left},
        {"moved: the left arrow no longer", [] { bind_key(controls, action_left, SDLK_a); }, {Press::key, SDLK_LEFT},
         Effect::nothing},
        {"moved: the pad's left follows it", [] { bind_key(controls, action_left, SDLK_a); },
         {Press::hat, SDL_HAT_LEFT}, Effect::moved_left},
        {"swapped: up turns clockwise", [] { bind_key(controls, action_rotate_cw, SDLK_UP); }, {Press::key, SDLK_UP},
         Effect::turned_cw},
        {"swapped: down turns counter-clockwise", [] { bind_key(controls, action_rotate_cw, SDLK_UP); },
         {Press::key, SDLK_DOWN}, Effect::turned_ccw},
        {"reset: the left arrow again", [] { bind_key(controls, action_left, SDLK_a); controls = default_controls(); },
         {Press::key, SDLK_LEFT}, Effect::moved_left},
        {"reset: a no longer", [] { bind_key(controls, action_left, SDLK_a); controls = default_controls(); }, key_a,
         Effect::nothing},
        {"pad B on drop", [] { bind_pad(controls, action_drop, pad_b); }, pad_button_b, Effect::dropped},
        {"A, left to no action, keeps its own", [] { bind_pad(controls, action_drop, pad_b); }, pad_button_a,
         Effect::dropped},
        {"pad A on pause", [] { bind_pad(controls, action_pause, pad_a); }, pad_button_a, Effect::paused},
        {"Start swapped onto drop", [] { bind_pad(controls, action_pause, pad_a); }, pad_button_start, Effect::dropped},
        {"the down direction on drop: B still turns", [] { bind_pad(controls, action_drop, pad_down); }, pad_button_b,
         Effect::turned_cw},
        {"Return, a menu key, drops", [] { bind_key(controls, action_drop, SDLK_RETURN); }, {Press::key, SDLK_RETURN},
         Effect::dropped},
        {"q leaves for the menu", [] { bind_key(controls, action_menu, SDLK_q); }, {Press::key, SDLK_q}, Effect::menu},
        {"Escape no longer does", [] { bind_key(controls, action_menu, SDLK_q); }, {Press::key, SDLK_ESCAPE},
         Effect::nothing},
        {"the pad's Back still does", [] { bind_key(controls, action_menu, SDLK_q); }, pad_button_back, Effect::menu},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        controls = default_controls();
        c.bind();
        start_game("");
        subscreen.clear();
        pause_state = 0;
        block.row = 1;
        for (int i = 0; i < 4; ++i)
            block.colours[i] = i;
        post_press(c.press, true);
        for (int frame = 0; frame < 5; ++frame)
            run_frame();
        EXPECT_STREQ(effect_name(observed_effect()), effect_name(c.effect));
        post_press(c.press, false);
        drain_events();
        reset_input();
    }
}

// The block's column after each of 24 frames while a script presses and releases one input:
// held from the menu into the game (the menu's, so ignored until released), then held, then
// tapped between two of the frames that read the held keys.
std::vector<int> columns_played_with(const Press &press)
{
    struct Change {
        int frame;
        bool down;
    };
    const Change changes[] = {{-1, true}, {2, false}, {3, true}, {11, false}, {14, true}, {14, false}};
    std::vector<int> columns;
    run_frame();
    for (int frame = -1; frame < 24; ++frame) {
        for (const Change &change : changes)
            if (change.frame == frame)
                post_press(press, change.down);
        if (frame == -1) {
            run_frame();
            new_game();
            screen = "game";
            continue;
        }
        run_frame();
        columns.push_back(block.column);
    }
    drain_events();
    reset_input();
    return columns;
}

// Moved to a or to the pad's left, "move left" acts on the same frames as the left arrow
// does with the default controls, taps and ownership included.
TEST_F(ControlsInPlay, MovedKeyActsOnTheSameFramesAsTheGamesOwn)
{
    const std::vector<int> with_arrow = columns_played_with({Press::key, SDLK_LEFT});
    EXPECT_EQ(with_arrow.front(), 9);
    EXPECT_LT(with_arrow.back(), 7);
    bind_key(controls, action_left, SDLK_a);
    EXPECT_EQ(columns_played_with(key_a), with_arrow);
    EXPECT_EQ(columns_played_with({Press::hat, SDL_HAT_LEFT}), with_arrow);
    EXPECT_EQ(columns_played_with({Press::key, SDLK_LEFT}), std::vector<int>(24, 9));
}

// With drop on Return and the menu on q, the menus keep their own keys: Return still acts on
// the focused item and Escape still quits the main page.
TEST_F(ControlsInPlay, MenusKeepTheirOwnKeys)
{
    bind_key(controls, action_drop, SDLK_RETURN);
    bind_key(controls, action_menu, SDLK_q);
    push_key(SDL_KEYDOWN, SDLK_DOWN);
    run_frame();
    push_key(SDL_KEYDOWN, SDLK_RETURN);
    run_frame();
    EXPECT_EQ(screen, "game");
    hold_key(SDLK_q);
    run_frame();
    EXPECT_EQ(screen, "intro");
    let_go(SDLK_q);
    hold_key(SDLK_ESCAPE);
    for (int frame = 0; frame < 3; ++frame)
        run_frame();
    EXPECT_EQ(running, 0);
}

// The controls page with the block font: row i's name at x = 90, y = 34 + 34 i, pointed at
// anywhere to x = 690; "defaults" at 320..480, y 318; "back" at 360..440, y 370.
using ControlsPage = ScreenTest;

void point_and_click(int x, int y)
{
    push_motion(x, y);
    run_frame();
    push_click();
    run_frame();
}

void choose_row(Action action)
{
    point_and_click(300, 44 + 34 * action);
}

void press(const Press &p)
{
    post_press(p, true);
    run_frame();
    post_press(p, false);
    run_frame();
}

// The message line under the rows: something is written there.
bool message_shown()
{
    return white_pixels_in_row(285, 0, 799) > 0;
}

TEST_F(ControlsPage, OpensFromTheOptionsAndEscapeGoesBackThere)
{
    subscreen = "options";
    point_and_click(400, 26);
    EXPECT_EQ(subscreen, "controls");
    hold_key(SDLK_ESCAPE);
    for (int frame = 0; frame < 4; ++frame)
        run_frame();
    EXPECT_EQ(subscreen, "options") << "the held Escape is the controls page's";
    EXPECT_FALSE(file_exists(settings_path)) << "the options page was not left";
    let_go(SDLK_ESCAPE);
    run_frame();
    press({Press::button, 1});
    EXPECT_EQ(subscreen, "main") << "B leaves the options page";
    EXPECT_EQ(running, 1);
}

// A chosen row takes the next key or pad input, whatever it is in the menus; one another
// action had is exchanged. Each change is kept in "controls.dat" at once.
TEST_F(ControlsPage, ChosenRowTakesTheNextKeyOrPadInput)
{
    struct Case {
        const char *what;
        Action row;
        Press press;
        std::function<void(Controls &)> expected;
    };
    const Case cases[] = {
        {"x on drop", action_drop, {Press::key, SDLK_x}, [](Controls &c) { c.keys[action_drop] = SDLK_x; }},
        {"left on drop swaps", action_drop, {Press::key, SDLK_LEFT},
         [](Controls &c) { c.keys[action_drop] = SDLK_LEFT; c.keys[action_left] = SDLK_SPACE; }},
        {"Return on turning clockwise", action_rotate_cw, {Press::key, SDLK_RETURN},
         [](Controls &c) { c.keys[action_rotate_cw] = SDLK_RETURN; }},
        {"the up arrow on turning counter-clockwise", action_rotate_ccw, {Press::key, SDLK_UP}, [](Controls &) {}},
        {"pad B on drop", action_drop, pad_button_b, [](Controls &c) { c.pads[action_drop] = pad_b; }},
        {"pad A on pause swaps", action_pause, pad_button_a,
         [](Controls &c) { c.pads[action_pause] = pad_a; c.pads[action_drop] = pad_start; }},
        {"q on back to the menu", action_menu, {Press::key, SDLK_q},
         [](Controls &c) { c.keys[action_menu] = SDLK_q; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        controls = default_controls();
        open_controls_page();
        run_frame();
        EXPECT_FALSE(message_shown());
        choose_row(c.row);
        EXPECT_TRUE(message_shown()) << "it asks for a key";
        press(c.press);
        Controls expected = default_controls();
        c.expected(expected);
        EXPECT_TRUE(same_controls(controls, expected));
        EXPECT_EQ(read_whole_file(controls_path), controls_text(expected));
        EXPECT_TRUE(message_shown()) << "it says what changed";
        EXPECT_EQ(subscreen, "controls");
        press(key_a);
        EXPECT_TRUE(same_controls(controls, expected)) << "the wait is over";
        drain_events();
        reset_input();
    }
}

// Refused keys and pad inputs keep the wait; Escape and the pad's Back end it; neither changes
// anything nor leaves the page.
TEST_F(ControlsPage, RefusedInputsKeepTheWaitAndEscapeOrBackEndIt)
{
    struct Case {
        const char *what;
        Action row;
        Press press;
        bool still_waiting;
        bool click_elsewhere = false;
    };
    const Case cases[] = {
        {"the backquote", action_drop, {Press::key, SDLK_BACKQUOTE}, true},
        {"caps lock", action_drop, {Press::key, SDLK_CAPSLOCK}, true},
        {"a pad input for the menu", action_menu, pad_button_a, true},
        {"Escape", action_drop, {Press::key, SDLK_ESCAPE}, false},
        {"the pad's Back", action_drop, pad_button_back, false},
        {"a click on nothing", action_drop, key_a, false, true},
    };
    // The backquote hides the game in the menus too: here it hides nothing.
    iconify_window = [] { return 1; };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open_controls_page();
        choose_row(c.row);
        if (c.click_elsewhere)
            point_and_click(760, 560);
        else
            press(c.press);
        EXPECT_TRUE(same_controls(controls, default_controls()));
        EXPECT_FALSE(file_exists(controls_path));
        EXPECT_EQ(subscreen, "controls");
        press(key_a);
        EXPECT_EQ(controls.keys[c.row] == SDLK_a, c.still_waiting);
        std::remove(controls_path.c_str());
        controls = default_controls();
        drain_events();
        reset_input();
    }
    iconify_window = SDL_WM_IconifyWindow;
}

// The pad alone: down moves the focus over the rows (the first press shows it on the first),
// A chooses, and B, which leaves the page otherwise, is taken for the waiting row.
TEST_F(ControlsPage, PadAloneChoosesARowAndBindsB)
{
    open_controls_page();
    for (int i = 0; i <= action_drop; ++i)
        press({Press::hat, SDL_HAT_DOWN});
    press(pad_button_a);
    press(pad_button_b);
    EXPECT_EQ(controls.pads[action_drop], pad_b);
    EXPECT_EQ(subscreen, "controls");
    press(pad_button_b);
    EXPECT_EQ(subscreen, "options");
}

TEST_F(ControlsPage, DefaultsBringBackTheGamesKeysAndBackLeaves)
{
    controls = remapped();
    open_controls_page();
    point_and_click(400, 334);
    EXPECT_TRUE(same_controls(controls, default_controls()));
    EXPECT_EQ(read_whole_file(controls_path), default_text);
    point_and_click(400, 386);
    EXPECT_EQ(subscreen, "options");
}

// A failed save shows at the foot of the page, in red, until the page is left.
TEST_F(ControlsPage, FailedSaveIsShownOnThePage)
{
    controls_path = dir.path + "missing/controls.dat";
    open_controls_page();
    choose_row(action_drop);
    press({Press::key, SDLK_x});
    EXPECT_TRUE(controls_save_failed);
    auto red_at_foot = [] {
        int red = 0;
        for (int x = 200; x < 600; ++x) {
            const Rgba p = read_screen_pixel(x, 570);
            red += p.r > 200 && p.g < 150 ? 1 : 0;
        }
        return red > 100;
    };
    EXPECT_TRUE(red_at_foot());
    press({Press::key, SDLK_ESCAPE});
    EXPECT_FALSE(controls_save_failed);
    EXPECT_EQ(controls.keys[action_drop], SDLK_x) << "kept for this run";
}

}  // namespace
