// The menu: hover on item edges, the options page's toggles and leaving it, the leave test of
// the credits and high-score pages, and the keyboard focus.
#include "tests/screen_fixture.h"

#include <cstdio>
#include <vector>

#include "app/loop.h"
#include "core/replay_file.h"

using Menu = ScreenTest;

static bool drawn_yellow(int x, int y)
{
    const Rgba p = read_screen_pixel(x, y);
    return p.r > 200 && p.g > 200 && p.b < 60;
}

// "new game" with the block font covers x 322..478, y 40..72; only points strictly inside hover.
TEST_F(Menu, HoverExactlyOnAnItemsEdgeDoesNothing)
{
    struct Case {
        int x, y;
        bool hovered;
    };
    const Case cases[] = {{322, 56, false}, {323, 56, true}, {477, 56, true}, {478, 56, false},
                          {400, 40, false}, {400, 41, true}, {400, 71, true}, {400, 72, false}};
    for (const Case &c : cases) {
        push_motion(c.x, c.y);
        menu_screen();
        EXPECT_EQ(drawn_yellow(330, 50), c.hovered) << c.x << "," << c.y;
        push_click();
        menu_screen();
        EXPECT_EQ(screen, c.hovered ? "game" : "intro") << c.x << "," << c.y;
        screen = "intro";
        subscreen = "main";
    }
}

// "music: " at x = 220 is 136 wide, so its value starts at 356: "on" ends at 396, "off" at 416.
TEST_F(Menu, OptionToggleShowsTheOldValueOnTheClickFrame)
{
    subscreen = "options";
    push_motion(370, 156);
    menu_screen();
    EXPECT_TRUE(drawn_yellow(370, 156));
    push_click();
    menu_screen();
    EXPECT_EQ(settings.music_off, 1);
    EXPECT_FALSE(drawn_yellow(406, 156)) << "still \"on\"";
    menu_screen();
    EXPECT_TRUE(drawn_yellow(406, 156)) << "now \"off\"";
    EXPECT_EQ(subscreen, "options");
}

// Only exactly 1 reads "off"; one click turns 2 into -1, which still reads "on".
TEST_F(Menu, OptionValueTwoShowsOnAndOneClickMakesItMinusOne)
{
    subscreen = "options";
    settings.music_off = 2;
    push_motion(370, 156);
    menu_screen();
    EXPECT_FALSE(drawn_yellow(406, 156));
    push_click();
    menu_screen();
    EXPECT_EQ(settings.music_off, -1);
    menu_screen();
    EXPECT_FALSE(drawn_yellow(406, 156));
}

// Held Escape or a click on "back" (360..440, 370..402) leaves the options page: "opt.dat" is
// written even without a change, every effect stops, and the main page does not quit on it.
TEST_F(Menu, LeavingOptionsRewritesOptDatAndStopsEffects)
{
    for (bool by_back_item : {false, true}) {
        SCOPED_TRACE(by_back_item);
        std::remove(settings_path.c_str());
        subscreen = "options";
        play_sound(landed_sound);
        ASSERT_NE(Mix_Playing(3), 0);
        if (by_back_item) {
            push_motion(400, 386);
            menu_screen();
            push_click();
        } else {
            hold_key(SDLK_ESCAPE);
        }
        menu_screen();
        EXPECT_EQ(subscreen, "main");
        EXPECT_EQ(read_whole_file(settings_path), "0\n0\n0\n1\n");
        EXPECT_EQ(Mix_Playing(3), 0);
        EXPECT_FALSE(key_held(SDLK_ESCAPE));
        EXPECT_EQ(running, 1);
        EXPECT_EQ(screen, "intro");
    }
}

// A held key with a code up to 253 (the space bar) leaves the page at once and is forgotten;
// an arrow key (273 and up) does not leave.
TEST_F(Menu, CreditsAndHighScorePagesLeaveOnAHeldKeyButNotAnArrow)
{
    struct Case {
        const char *page;
        SDLKey key;
        bool leaves;
    };
    const Case cases[] = {{"credits", SDLK_SPACE, true}, {"credits", SDLK_RIGHT, false},
                          {"highscore", SDLK_SPACE, true}, {"highscore", SDLK_RIGHT, false},
                          {"highscore", SDLK_ESCAPE, true}};
    for (const Case &c : cases) {
        subscreen = c.page;
        hold_key(c.key);
        menu_screen();
        EXPECT_EQ(subscreen, c.leaves ? "main" : c.page) << c.page << " " << c.key;
        EXPECT_EQ(key_held(c.key), !c.leaves) << c.page << " " << c.key;
        EXPECT_EQ(running, 1);
        let_go(c.key);
    }
}

TEST_F(Menu, HighScorePageShowsTenRows)
{
    subscreen = "highscore";
    menu_screen();
    // Place numbers at x = 120, scale 0.6 (19 pixels high), rows from y = 70 every 30.
    for (int i = 0; i < 10; ++i)
        EXPECT_GT(white_pixels_in_row(70 + 30 * i + 9, 120, 160), 5) << "row " << i;
    EXPECT_EQ(white_pixels_in_row(70 + 30 * 10 + 9, 120, 160), 0);
}

// The main page's items with the block font: centred on x = 400, one every 60 from y = 40.
static int focused_main_item()
{
    int found = -1;
    for (int item = 0; item < 6; ++item) {
        if (drawn_yellow(400, 40 + 60 * item + 16)) {
            EXPECT_EQ(found, -1) << "two items highlighted";
            found = item;
        }
    }
    return found;
}

// A key pressed for one menu frame, then released; the menus take nothing from a release.
static void press_in_menu(SDLKey key)
{
    push_key(SDL_KEYDOWN, key);
    menu_screen();
    let_go(key);
    drain_events();
}

TEST_F(Menu, UpAndDownMoveAFocusThatWrapsAroundTheMainPage)
{
    struct Case {
        std::vector<SDLKey> keys;
        int focused;
    };
    const Case cases[] = {
        {{}, -1},
        {{SDLK_DOWN}, 0},
        {{SDLK_UP}, 0},
        {{SDLK_DOWN, SDLK_DOWN, SDLK_DOWN}, 2},
        {{SDLK_DOWN, SDLK_UP}, 5},
        {{SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN}, 0},
        {{SDLK_DOWN, SDLK_LEFT, SDLK_a, SDLK_RIGHT}, 0},
    };
    for (const Case &c : cases) {
        forget_focus();
        menu_screen();
        for (SDLKey key : c.keys)
            press_in_menu(key);
        EXPECT_EQ(focused_main_item(), c.focused) << c.keys.size() << " keys";
        menu_screen();
        EXPECT_EQ(focused_main_item(), c.focused) << "the focus stays without a key";
    }
}

// Return or the keypad's Enter on the focused item does what a click on it does, in the same
// frame; the page it opens does not see the held key, so a page that leaves on a held key
// stays open.
TEST_F(Menu, ReturnActsOnTheFocusedItemAsAClickDoes)
{
    struct Case {
        int item;
        SDLKey key;
        const char *screen;
        const char *subscreen;
        const char *play_mode;
        int running;
    };
    const Case cases[] = {{0, SDLK_RETURN, "game", "", "", 1},       {1, SDLK_KP_ENTER, "game", "", "tutorial", 1},
                          {2, SDLK_RETURN, "intro", "options", "", 1}, {3, SDLK_RETURN, "intro", "highscore", "", 1},
                          {4, SDLK_KP_ENTER, "intro", "credits", "", 1}, {5, SDLK_RETURN, "intro", "main", "", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        screen = "intro";
        subscreen = "main";
        play_mode.clear();
        running = 1;
        forget_focus();
        for (int i = 0; i <= c.item; ++i)
            press_in_menu(SDLK_DOWN);
        hold_key(c.key);
        run_frame();
        EXPECT_EQ(screen, c.screen);
        EXPECT_EQ(play_mode, c.play_mode);
        EXPECT_EQ(running, c.running);
        if (c.running == 1) {
            EXPECT_FALSE(key_held(c.key)) << "the page it opened does not see it";
        }
        if (screen == "game") {
            EXPECT_EQ(game.play_frames, 1) << "the first play frame runs in the same pass";
        } else {
            run_frame();
            EXPECT_EQ(subscreen, c.subscreen);
        }
        let_go(c.key);
        drain_events();
    }
}

// Without a focus, and with nothing under the pointer, Return does nothing and stays held for
// the pages that read it.
TEST_F(Menu, ReturnWithoutAFocusDoesNothing)
{
    hold_key(SDLK_RETURN);
    menu_screen();
    EXPECT_EQ(screen, "intro");
    EXPECT_EQ(subscreen, "main");
    EXPECT_EQ(running, 1);
    EXPECT_TRUE(key_held(SDLK_RETURN));
}

// A motion or a click takes the focus away; the mouse then hovers and clicks as without it.
// While the focus is shown, the item under a resting pointer is not highlighted.
TEST_F(Menu, MouseUseTakesTheFocusAway)
{
    push_motion(400, 116);  // on "tutorial"
    menu_screen();
    EXPECT_EQ(focused_main_item(), 1);
    press_in_menu(SDLK_DOWN);
    press_in_menu(SDLK_DOWN);
    press_in_menu(SDLK_DOWN);
    EXPECT_EQ(focused_main_item(), 2) << "only the focused item";

    push_motion(400, 116);
    menu_screen();
    EXPECT_EQ(focused_main_item(), 1) << "the hovered item again";

    press_in_menu(SDLK_DOWN);
    EXPECT_EQ(focused_main_item(), 0);
    push_click();
    menu_screen();
    EXPECT_EQ(screen, "game");
    EXPECT_EQ(play_mode, "tutorial") << "the click acts on the item under the pointer";
}

// "music: " at x = 220 is 136 wide, so its value starts at 356; "back" is centred at y = 370.
TEST_F(Menu, OptionsFocusTogglesAValueAndBackLeavesWithoutFocusOnTheMainPage)
{
    std::remove(settings_path.c_str());
    subscreen = "options";
    menu_screen();
    EXPECT_FALSE(drawn_yellow(370, 156));
    for (int i = 0; i < 3; ++i)
        press_in_menu(SDLK_DOWN);
    EXPECT_TRUE(drawn_yellow(370, 156));
    press_in_menu(SDLK_RETURN);
    EXPECT_EQ(settings.music_off, 1);
    EXPECT_FALSE(drawn_yellow(406, 156)) << "still \"on\" in the frame of the toggle";
    menu_screen();
    EXPECT_TRUE(drawn_yellow(406, 156)) << "now \"off\"";

    // The sound effects, the graphics effects and the language rows, then "back".
    for (int i = 0; i < 4; ++i)
        press_in_menu(SDLK_DOWN);
    EXPECT_TRUE(drawn_yellow(400, 386)) << "\"back\"";
    EXPECT_FALSE(drawn_yellow(370, 156));
    press_in_menu(SDLK_RETURN);
    EXPECT_EQ(subscreen, "main");
    EXPECT_EQ(read_whole_file(settings_path), "0\n1\n0\n1\n");
    EXPECT_EQ(running, 1);
    EXPECT_EQ(screen, "intro");
    EXPECT_EQ(focused_main_item(), -1) << "the main page ran in the same frame, without the focus";
    menu_screen();
    EXPECT_EQ(focused_main_item(), -1);
}

// Leaving a page forgets its focus: through a game, and through the credits page.
TEST_F(Menu, LeavingAPageForgetsItsFocus)
{
    press_in_menu(SDLK_DOWN);
    press_in_menu(SDLK_RETURN);
    ASSERT_EQ(screen, "game");
    hold_key(SDLK_ESCAPE);
    run_frame();
    ASSERT_EQ(screen, "intro");
    menu_screen();
    EXPECT_EQ(focused_main_item(), -1);

    for (int i = 0; i < 5; ++i)
        press_in_menu(SDLK_DOWN);
    press_in_menu(SDLK_RETURN);
    ASSERT_EQ(subscreen, "credits");
    menu_screen();
    EXPECT_EQ(subscreen, "credits");
    hold_key(SDLK_SPACE);
    menu_screen();
    EXPECT_EQ(subscreen, "main");
    menu_screen();
    EXPECT_EQ(focused_main_item(), -1);
    press_in_menu(SDLK_DOWN);
    EXPECT_EQ(focused_main_item(), 0);
}

// "exit" (360..440, 340..372) ends the program when clicked, not when only hovered, and so does
// Escape held on the main page; either way the frame completes on the menu.
TEST_F(Menu, ExitItemAndHeldEscapeEndTheProgram)
{
    for (bool by_escape : {false, true}) {
        SCOPED_TRACE(by_escape);
        running = 1;
        if (by_escape) {
            hold_key(SDLK_ESCAPE);
        } else {
            push_motion(400, 356);
            menu_screen();
            EXPECT_EQ(running, 1) << "hovered only";
            push_click();
        }
        clear_test_window();
        menu_screen();
        EXPECT_EQ(running, 0);
        EXPECT_EQ(screen, "intro");
        EXPECT_EQ(subscreen, "main");
        EXPECT_GT(white_pixels_in_row(536, 440, 700, 150), 50) << "the version text";
        let_go(SDLK_ESCAPE);
    }
}

// A click leaves the credits and high-score pages. The main page runs in the same frame but
// does not take the click again for its "exit" under the pointer: it only shows it hovered.
TEST_F(Menu, AClickLeavesTheCreditsAndHighScorePages)
{
    for (const char *page : {"credits", "highscore"}) {
        SCOPED_TRACE(page);
        subscreen = page;
        push_motion(400, 356);
        menu_screen();
        EXPECT_EQ(subscreen, page);
        push_click();
        menu_screen();
        EXPECT_EQ(subscreen, "main");
        EXPECT_EQ(running, 1);
        EXPECT_TRUE(drawn_yellow(380, 356)) << "\"exit\" hovered on the main page";
    }
}

// At scale 0.6 a glyph of the block font is 12 pixels wide: each row shows its place at 120,
// the name at 170, the level at 420, the time at 500 and the score at 600, each starting at its
// x. The headings, at scale 0.7 (14 pixels a glyph), stand at 370, 470 and 580 on y = 30.
TEST_F(Menu, HighScorePageShowsNameLevelTimeAndScoreUnderTheirHeadings)
{
    high_scores.entries[0] = HighScoreEntry{"abcdefgh", 7, 1234, 98765};
    high_scores.entries[9] = HighScoreEntry{"xy", 8, 56, 123456};
    subscreen = "highscore";
    menu_screen();
    using Runs = std::vector<std::pair<int, int>>;
    EXPECT_EQ(white_runs(30 + 11, 0, 799), (Runs{{370, 439}, {470, 525}, {580, 649}}));
    EXPECT_EQ(white_runs(70 + 9, 0, 799), (Runs{{120, 131}, {170, 265}, {420, 431}, {500, 547}, {600, 659}}));
    EXPECT_EQ(white_runs(70 + 9 * 30 + 9, 0, 799), (Runs{{120, 143}, {170, 193}, {420, 431}, {500, 523}, {600, 671}}));
}

// The top of the highlighted item: the first screen row, from the top, with the hover yellow in
// it; -1 when nothing is highlighted.
static int highlight_top()
{
    std::vector<std::uint8_t> pixels(800 * 600 * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (int y = 0; y < 600; ++y) {
        const std::uint8_t *row = &pixels[static_cast<size_t>(599 - y) * 800 * 4];
        for (int x = 0; x < 800; ++x) {
            const std::uint8_t *p = row + x * 4;
            if (p[0] > 200 && p[1] > 200 && p[2] < 60)
                return y;
        }
    }
    return -1;
}

// On every page the keyboard's order is the order drawn, top to bottom: each Down highlights an
// item lower than the last, and the one after the last item is the top one again; the first Up
// shows the top one.
TEST_F(Menu, UpAndDownFollowEveryPageFromTopToBottom)
{
    struct Case {
        const char *page;
        int items;
    };
    const Case cases[] = {{"main", 6}, {"options", 7}, {"controls", action_count + 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        subscreen = c.page;
        forget_focus();
        menu_screen();
        std::vector<int> tops;
        for (int press = 0; press <= c.items; ++press) {
            press_in_menu(SDLK_DOWN);
            menu_screen();
            tops.push_back(highlight_top());
        }
        for (int item = 1; item < c.items; ++item)
            EXPECT_GT(tops[item], tops[item - 1]) << "item " << item;
        EXPECT_EQ(tops[c.items], tops[0]) << "wrapped to the top";
        forget_focus();
        press_in_menu(SDLK_UP);
        menu_screen();
        EXPECT_EQ(highlight_top(), tops[0]) << "the first Up";
        EXPECT_EQ(subscreen, c.page);
    }
}

// A row of the high scores whose replay can be watched: the file for that row.
static void give_row_a_replay(int row)
{
    const HighScoreEntry &entry = high_scores.entries[row];
    ReplayFile replay{};
    replay.game_version = "1.2.0";
    replay.name = entry.name;
    replay.level = entry.level;
    replay.score = entry.score;
    replay.play_frames = entry.time * 60;
    ASSERT_TRUE(save_replay(row_replay_path(entry), replay));
}

// The high-score page's items are its rows with a replay: none (the table of a fresh install,
// or every row's file refused), one or several. Up and Down move among them, wrapping; with none
// they do nothing, and since arrows never leave the page it stays.
TEST_F(Menu, UpAndDownOnTheHighScoresMoveAmongTheRowsWithAReplay)
{
    struct Case {
        std::vector<int> rows;
        int refused_row;  // a row whose file is not a replay, -1 for none
        std::vector<SDLKey> keys;
        int highlighted;  // the row, -1 for none
    };
    const Case cases[] = {
        {{}, -1, {SDLK_DOWN}, -1},
        {{}, -1, {SDLK_UP, SDLK_UP}, -1},
        {{}, 3, {SDLK_DOWN, SDLK_DOWN}, -1},
        {{4}, -1, {SDLK_DOWN}, 4},
        {{4}, -1, {SDLK_UP}, 4},
        {{4}, 2, {SDLK_DOWN, SDLK_DOWN, SDLK_UP}, 4},
        {{1, 4, 7}, -1, {SDLK_DOWN, SDLK_DOWN}, 4},
        {{1, 4, 7}, -1, {SDLK_DOWN, SDLK_UP}, 7},
        {{1, 4, 7}, -1, {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows.size() << " rows, " << c.keys.size() << " keys");
        for (const HighScoreEntry &entry : high_scores.entries)
            std::remove(row_replay_path(entry).c_str());
        for (int row : c.rows)
            give_row_a_replay(row);
        if (c.refused_row >= 0)
            write_file(row_replay_path(high_scores.entries[c.refused_row]), "x");
        subscreen = "highscore";
        forget_focus();
        menu_screen();
        for (SDLKey key : c.keys)
            press_in_menu(key);
        menu_screen();
        EXPECT_EQ(subscreen, "highscore");
        EXPECT_EQ(running, 1);
        const int top = highlight_top();
        EXPECT_EQ(top < 0 ? -1 : (top - 70 + 15) / 30, c.highlighted) << "highlight at y " << top;
        // Any key leaves, so that the next case opens the page afresh.
        hold_key(SDLK_SPACE);
        menu_screen();
        let_go(SDLK_SPACE);
        drain_events();
        ASSERT_EQ(subscreen, "main");
    }
}
