// The picture drawn scaled into a window of another size: the GL state, the clip boxes and the
// black bars beside the picture all follow the picture's place.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <initializer_list>

#include "core/view.h"
#include "render/draw.h"
#include "render/recorder.h"
#include "render/sprite.h"
#include "render/window.h"
#include "tests/support/test_support.h"

namespace {

// The test window, 800 x 600, with the picture at half its size in the middle.
void place_half_size_picture()
{
    open_test_window();
    window_state.shown = WindowSize{800, 600};
    picture_view = PictureView{200, 150, 400, 300};
    place_picture(800, 600);
    apply_gl_state();
}

void place_whole_picture()
{
    picture_view = PictureView{0, 0, 800, 600};
    place_picture(800, 600);
    apply_gl_state();
}

// One recorded frame: the whole picture in red, clipped to a box of the picture's pixels.
void draw_red_picture_clipped(int x, int y, int width, int height)
{
    glDisable(GL_TEXTURE_2D);
    begin_frame();
    set_colour({1, 0, 0, 1});
    clip_to(x, y, width, height);
    Sprite picture;
    sprite_reset(picture);
    picture.width = 800;
    picture.height = 600;
    sprite_draw(picture, true);
    clip_off();
    set_colour(white);
    submit_frame();
    glEnable(GL_TEXTURE_2D);
}

enum class Seen { black, white, red };

Seen seen_at(int x, int y)
{
    const Rgba pixel = read_screen_pixel(x, y);
    if (pixel.r > 200 && pixel.g > 200 && pixel.b > 200)
        return Seen::white;
    if (pixel.r > 200 && pixel.g < 50 && pixel.b < 50)
        return Seen::red;
    EXPECT_TRUE(pixel.r < 20 && pixel.g < 20 && pixel.b < 20) << "at " << x << ", " << y;
    return Seen::black;
}

struct Point {
    int x, y;
    Seen seen;
};

// The window white, then the red picture clipped to the box (picture pixels, origin bottom-left),
// then what each point shows (window pixels, origin top-left).
void expect_clipped_picture(const ClipBox &clip, std::initializer_list<Point> points)
{
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0.5f);
    draw_red_picture_clipped(clip.x, clip.y, clip.width, clip.height);
    for (const Point &point : points)
        EXPECT_EQ(seen_at(point.x, point.y), point.seen) << "at " << point.x << ", " << point.y;
}

TEST(ScaledPicture, ClipBoxesAndBarsFollowThePicturesPlace)
{
    place_half_size_picture();
    // The bottom-left quarter of the picture: window pixels x 200 to 399, y 300 to 449.
    expect_clipped_picture(
        {0, 0, 400, 300},
        {{100, 300, Seen::black}, {700, 300, Seen::black}, {400, 100, Seen::black}, {400, 500, Seen::black},
         {199, 400, Seen::black}, {200, 400, Seen::red}, {399, 400, Seen::red}, {400, 400, Seen::white},
         {250, 299, Seen::white}, {250, 300, Seen::red}, {250, 449, Seen::red}, {250, 450, Seen::black},
         {500, 200, Seen::white}, {599, 151, Seen::white}, {600, 151, Seen::black}});
    place_whole_picture();
}

TEST(ScaledPicture, TheWholeWindowIsThePictureAtItsOwnSize)
{
    open_test_window();
    place_whole_picture();
    expect_clipped_picture({100, 100, 200, 100},
                           {{0, 0, Seen::white}, {799, 599, Seen::white}, {99, 450, Seen::white},
                            {100, 450, Seen::red}, {299, 401, Seen::red}, {300, 450, Seen::white},
                            {150, 399, Seen::white}, {150, 499, Seen::red}, {150, 500, Seen::white}});
}

}  // namespace
