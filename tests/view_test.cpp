// The picture's place in a window of any size and the pointer's mapping back to the picture.
#include <gtest/gtest.h>

#include "core/view.h"

namespace {

// Tests both halves of the picture's scaling: fit_picture places an 800 by 600 picture in a
// window, and window_to_picture takes a window pixel back through the shared picture_view, which
// has to be set before the call.
struct FitCase {
    int window_width, window_height;
    PictureView expected;
};

TEST(View, FitsTheLargestCentredFourByThreePlace)
{
    // At 1000 x 700 the height is the limit: 700 * 4 / 3 gives 933, and half of the 67 columns
    // left over puts x at 33. A zero or negative size gives the full 800 x 600 view.
    const FitCase cases[] = {
        {800, 600, {0, 0, 800, 600}},
        {1600, 1200, {0, 0, 1600, 1200}},
        {1000, 700, {33, 0, 933, 700}},
        {1920, 1080, {240, 0, 1440, 1080}},
        {1024, 768, {0, 0, 1024, 768}},
        {800, 1000, {0, 200, 800, 600}},
        {1, 1, {0, 0, 1, 1}},
        {0, 600, {0, 0, 800, 600}},
        {-5, 600, {0, 0, 800, 600}},
    };
    for (const FitCase &c : cases) {
        const PictureView view = fit_picture(c.window_width, c.window_height);
        EXPECT_EQ(view.x, c.expected.x) << c.window_width << " x " << c.window_height;
        EXPECT_EQ(view.y, c.expected.y) << c.window_width << " x " << c.window_height;
        EXPECT_EQ(view.width, c.expected.width) << c.window_width << " x " << c.window_height;
        EXPECT_EQ(view.height, c.expected.height) << c.window_width << " x " << c.window_height;
    }
}

struct PointCase {
    PictureView view;
    int x, y, expected_x, expected_y;
};

TEST(View, MapsWindowPixelsToPicturePixels)
{
    // Results round down, even below zero: 239 lies one pixel left of the view, and -1 * 800 /
    // 1440 is about -0.56, which must become -1 because 0 is a column of the picture.
    const PointCase cases[] = {
        {{0, 0, 800, 600}, 123, 456, 123, 456},
        {{0, 0, 1600, 1200}, 801, 1199, 400, 599},
        {{240, 0, 1440, 1080}, 240, 0, 0, 0},
        {{240, 0, 1440, 1080}, 1679, 1079, 799, 599},
        // On the bars: just outside the picture on the side of the bar.
        {{240, 0, 1440, 1080}, 239, 500, -1, 277},
        {{240, 0, 1440, 1080}, 1680, 500, 800, 277},
        {{0, 200, 800, 600}, 10, 100, 10, -100},
    };
    for (const PointCase &c : cases) {
        picture_view = c.view;
        int x = c.x;
        int y = c.y;
        window_to_picture(x, y);
        EXPECT_EQ(x, c.expected_x) << c.x << ", " << c.y;
        EXPECT_EQ(y, c.expected_y) << c.x << ", " << c.y;
    }
    picture_view = fit_picture(800, 600);
}

}  // namespace
