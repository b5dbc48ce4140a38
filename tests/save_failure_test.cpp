// A save that fails is told on the page the player sees next: the high-score page while it
// stays open, the main page after the options page until the player leaves it.
#include "tests/screen_fixture.h"

#include <sys/stat.h>

using SaveFailure = ScreenTest;

namespace {

// The failure line is drawn from y = 562 at scale 0.6: the block font makes it a bar 19 high.
constexpr int failure_row = 572;

// Pixels of the failure line's row drawn in its red: the block font's white times the colour.
int red_pixels_in_failure_row()
{
    int count = 0;
    for (int x = 0; x < 800; ++x) {
        const Rgba p = read_screen_pixel(x, failure_row);
        if (p.r > 200 && p.g > 80 && p.g < 150 && p.b > 70 && p.b < 140)
            ++count;
    }
    return count;
}

// Draws one menu frame on a cleared screen and says whether the failure line shows.
bool frame_shows_failure()
{
    clear_test_window();
    menu_screen();
    return red_pixels_in_failure_row() > 0;
}

}  // namespace

TEST_F(SaveFailure, HighScorePageSaysSoWhileItStaysOpen)
{
    ASSERT_EQ(mkdir(scores_path.c_str(), 0700), 0);  // "dex.dll" is a folder: the save fails
    insert_high_score(high_scores, HighScoreEntry{"tester", 3, 40, 1000});
    save_high_scores(high_scores);
    subscreen = "highscore";
    EXPECT_TRUE(frame_shows_failure());
    EXPECT_TRUE(frame_shows_failure());
    EXPECT_EQ(high_scores.entries[0].name, "tester") << "the table shown stays as it is";

    push_click();
    menu_screen();
    ASSERT_EQ(subscreen, "main");
    EXPECT_FALSE(frame_shows_failure());
    subscreen = "highscore";
    EXPECT_FALSE(frame_shows_failure()) << "said once, on the page the player saw next";
}

TEST_F(SaveFailure, MainPageSaysSoAfterTheOptionsUntilLeft)
{
    ASSERT_EQ(mkdir(settings_path.c_str(), 0700), 0);  // "opt.dat" is a folder: the save fails
    subscreen = "options";
    hold_key(SDLK_ESCAPE);
    EXPECT_TRUE(frame_shows_failure()) << "the options page hands over to the main page in the same frame";
    ASSERT_EQ(subscreen, "main");
    EXPECT_TRUE(frame_shows_failure());

    push_motion(400, 296);  // "credits"
    menu_screen();
    push_click();
    menu_screen();
    ASSERT_EQ(subscreen, "credits");
    subscreen = "main";
    EXPECT_FALSE(frame_shows_failure());
}

TEST_F(SaveFailure, SavesThatWorkSayNothing)
{
    save_high_scores(high_scores);
    subscreen = "highscore";
    EXPECT_FALSE(frame_shows_failure());
    subscreen = "options";
    hold_key(SDLK_ESCAPE);
    EXPECT_FALSE(frame_shows_failure());
    ASSERT_EQ(subscreen, "main");
}
