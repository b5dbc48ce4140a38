// Sprites: frame selection, texture coordinates, and where a drawn quad lands on screen.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "core/files.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "tests/support/test_support.h"

// The 64 x 64 fixture: red top-left, green top-right, blue bottom-left, white bottom-right.
class SpriteTest : public ::testing::Test {
protected:
    Sprite quadrants{};

    void SetUp() override
    {
        // The window comes first: clearing and loading a texture both need its GL context.
        open_test_window();
        clear_test_window();
        // The fixture folder given to load_texture is relative to this directory.
        program_dir = SOURCE_DIR "/tests/";
        load_texture(quadrants, "fixtures/", "quadrants_64.png");
        ASSERT_NE(quadrants.texture, 0u);
    }
};

// The whole back buffer, row 0 at the top of the screen.
static std::vector<Rgba> screen_pixels()
{
    std::vector<Rgba> pixels(800 * 600);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL returns the bottom row first, so row 0 here is copied from row 599 of what was read.
    std::vector<Rgba> flipped(pixels.size());
    for (int y = 0; y < 600; ++y)
        std::copy_n(&pixels[(599 - y) * 800], 800, &flipped[y * 800]);
    return flipped;
}

static bool is_black(Rgba p)
{
    return p.r == 0 && p.g == 0 && p.b == 0;
}

enum Colour { red, green, blue, white };

// Thresholds instead of exact values tolerate filtering. White is tested first because it also
// passes the test for red. Whatever is left counts as blue, even black, so this cannot tell
// whether a pixel was drawn at all.
static Colour colour_of(Rgba p)
{
    if (p.r > 200 && p.g > 200 && p.b > 200)
        return white;
    if (p.r > 200)
        return red;
    return p.g > 200 ? green : blue;
}

struct Placement {
    float x, y, width, height;
};

// Checks all 480000 pixels for each placement, so a quad that is one pixel too large, too small or
// shifted fails. The right and bottom edges are exclusive: the 5 x 3 quad at 351,17 covers x 351
// to 355 and y 17 to 19.
TEST_F(SpriteTest, QuadCoversExactlyItsScreenPixels)
{
    const Placement placements[] = {
        {100, 80, 64, 64}, {300, 200, 128, 32}, {0, 0, 64, 64}, {700, 520, 100, 80}, {351, 17, 5, 3}};
    for (const Placement &p : placements) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << " " << p.width << "x" << p.height);
        // The previous quad would otherwise count as pixels drawn outside this one.
        clear_test_window();
        quadrants.x = p.x;
        quadrants.y = p.y;
        quadrants.width = p.width;
        quadrants.height = p.height;
        sprite_draw(quadrants, false);
        const std::vector<Rgba> screen = screen_pixels();
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                const bool inside = x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
                // A fatal check stops at the first wrong pixel instead of reporting thousands.
                ASSERT_EQ(!is_black(screen[y * 800 + x]), inside) << x << "," << y;
            }
        }
    }
}

TEST_F(SpriteTest, WholeWindowSpriteMapsOntoTheView)
{
    // Position is not set here: load_texture has left x and y at 0.
    quadrants.width = 800;
    quadrants.height = 600;
    sprite_draw(quadrants, false);
    float m[16];
    // Reads the matrix that sprite_draw leaves behind. GL stores it by columns, so elements 12 to
    // 14 are the translation. With 400 pixels to a unit, the window's corner lies 400 / 400 = 1
    // and 300 / 400 = 0.75 from the centre.
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_FLOAT_EQ(m[12], -1);
    EXPECT_FLOAT_EQ(m[13], -0.75f);
    EXPECT_FLOAT_EQ(m[14], 0);
    // Away from the edges, where GL_CLAMP blends the magnified texture with the black border.
    EXPECT_EQ(colour_of(read_screen_pixel(20, 20)), red);
    EXPECT_EQ(colour_of(read_screen_pixel(779, 20)), green);
    EXPECT_EQ(colour_of(read_screen_pixel(20, 579)), blue);
    EXPECT_EQ(colour_of(read_screen_pixel(779, 579)), white);
    // These two points lie 20 pixels either side of the centre, where the quadrants meet. A texel
    // is 12.5 pixels wide here, so both are clear of the blended seam.
    EXPECT_EQ(colour_of(read_screen_pixel(380, 280)), red);
    EXPECT_EQ(colour_of(read_screen_pixel(420, 320)), white);
}

struct FlipCase {
    std::uint8_t flip_x, flip_y;
    Colour top_left, bottom_right;
};

// The flags are bytes, and any value other than 1 must count as not flipped. Mirroring in x alone
// swaps the columns, so the top left shows green and the bottom right blue.
TEST_F(SpriteTest, FlipsMirrorOnlyForTheValueOne)
{
    const FlipCase cases[] = {
        {0, 0, red, white}, {1, 0, green, blue}, {0, 1, blue, green}, {1, 1, white, red},
        {2, 0, red, white}, {0, 2, red, white}, {255, 255, red, white},
    };
    for (const FlipCase &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.flip_x) << "," << int(c.flip_y));
        quadrants.flip_x = c.flip_x;
        quadrants.flip_y = c.flip_y;
        // The flags act through the texture coordinates, so these are recomputed before the draw.
        sprite_update_texcoords(quadrants);
        quadrants.x = 200;
        quadrants.y = 100;
        sprite_draw(quadrants, false);
        // Both points are 10 pixels inside opposite corners of the 64 x 64 quad, whose last pixel
        // is 263,163.
        EXPECT_EQ(colour_of(read_screen_pixel(210, 110)), c.top_left);
        EXPECT_EQ(colour_of(read_screen_pixel(253, 153)), c.bottom_right);
    }
}

// Each negative case has just one negative side, which mirrors the quad and reverses its winding;
// open_test_window enables face culling. A quad with a zero side has no area.
TEST_F(SpriteTest, NegativeAndZeroSizesDrawNothing)
{
    const Placement placements[] = {{300, 300, -64, 64}, {300, 300, 64, -64}, {300, 300, 0, 64},
                                    {300, 300, 64, 0}};
    for (const Placement &p : placements) {
        quadrants.x = p.x;
        quadrants.y = p.y;
        quadrants.width = p.width;
        quadrants.height = p.height;
        sprite_draw(quadrants, false);
    }
    // One look after all four draws is enough, as a pixel left by any of them fails the test.
    const std::vector<Rgba> screen = screen_pixels();
    for (int i = 0; i < 800 * 600; ++i)
        ASSERT_TRUE(is_black(screen[i])) << i % 800 << "," << i / 800;
}

// With no_bind the texture bound at the time is used, not the sprite's own.
TEST_F(SpriteTest, NoBindDrawsWithTheBoundTexture)
{
    Sprite rect{};
    load_texture(rect, "fixtures/", "rect_100x50.jpg");
    glBindTexture(GL_TEXTURE_2D, rect.texture);
    quadrants.x = 50;
    quadrants.y = 50;
    sprite_draw(quadrants, true);
    // Pixel 60,60 is 10 pixels into the quad, about 0.16 of its side. In the 128 x 64 texture that
    // is near texel 21,10, inside the 100 x 50 picture and not in its padding.
    const Rgba p = read_screen_pixel(60, 60);
    EXPECT_NEAR(p.r, 200, 6);
    EXPECT_NEAR(p.g, 40, 6);
    EXPECT_NEAR(p.b, 40, 6);
}

// Frames are square in these cases; left and top are the expected corner in texels.
struct FrameCase {
    int texture_width, texture_height, frame_size, frame;
    int left, top;
};

// The column is the frame modulo the frames across, the row is the frame divided by the frames
// down. Frame 15 of the 512 x 256 sheet is in column 15 % 8 = 7 and row 15 / 4 = 3, so its corner
// is 448,192.
TEST(SpriteDrawFrame, SelectsTheFrameFromTheSheet)
{
    open_test_window();
    const FrameCase cases[] = {
        {256, 256, 32, 9, 32, 32},
        {256, 256, 32, 0, 0, 0},
        {256, 256, 32, 63, 224, 224},
        {512, 256, 64, 5, 320, 64},   // 8 columns, 4 per column: row 5 / 4, not 5 / 8
        {512, 256, 64, 15, 448, 192},
        {16, 16, 32, 3, 0, 96},       // a sheet smaller than one frame: one column, one per column
    };
    for (const FrameCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.texture_width << "x" << c.texture_height << " frame " << c.frame);
        Sprite sheet{};
        sheet.texture_width = c.texture_width;
        sheet.texture_height = c.texture_height;
        // Starting away from 0,0 shows that only the size of the old rectangle counts, not its
        // place.
        sheet.src_left = 96;
        sheet.src_top = 64;
        sheet.src_right = 96 + c.frame_size;
        sheet.src_bottom = 64 + c.frame_size;
        sprite_draw_frame(sheet, c.frame, false);
        EXPECT_EQ(sheet.src_left, c.left);
        EXPECT_EQ(sheet.src_top, c.top);
        EXPECT_EQ(sheet.src_right, c.left + c.frame_size);
        EXPECT_EQ(sheet.src_bottom, c.top + c.frame_size);
        // For frame 5 of the 512 x 256 sheet, u_left is 320 / 512 = 0.625 and v_bottom is 128 /
        // 256 = 0.5.
        EXPECT_FLOAT_EQ(sheet.u_left, float(c.left) / c.texture_width);
        EXPECT_FLOAT_EQ(sheet.v_bottom, float(c.top + c.frame_size) / c.texture_height);
    }
}

// Rows are counted with the frame width: 32 x 16 frames on a 256 x 256 sheet give 8 columns
// and 8 per column, so frame 9 is in row 1 at y 16.
TEST(SpriteDrawFrame, RowsUseTheFrameWidthAndKeepFlips)
{
    open_test_window();
    Sprite sheet{};
    sheet.texture_width = 256;
    sheet.texture_height = 256;
    // Left and top stay 0 from the initialiser, so these two give the frame size of 32 x 16.
    sheet.src_right = 32;
    sheet.src_bottom = 16;
    sheet.flip_x = 1;
    sprite_draw_frame(sheet, 9, false);
    EXPECT_EQ(sheet.src_left, 32);
    EXPECT_EQ(sheet.src_top, 16);
    EXPECT_EQ(sheet.src_bottom, 32);
    // The flip swaps the coordinates but not the rectangle: the left edge gets 64 / 256 and the
    // right edge 32 / 256.
    EXPECT_FLOAT_EQ(sheet.u_left, 0.25f);
    EXPECT_FLOAT_EQ(sheet.u_right, 0.125f);
}

// The frame width divides the sheet into columns, so a width of 0 has no answer and the rectangle
// must stay as it was.
TEST(SpriteDrawFrame, ZeroWidthFrameIsLeftAlone)
{
    open_test_window();
    Sprite sheet{};
    sheet.texture_width = 256;
    sheet.texture_height = 256;
    sheet.src_left = 32;
    sheet.src_right = 32;
    sheet.src_bottom = 32;
    sprite_draw_frame(sheet, 3, false);
    EXPECT_EQ(sheet.src_left, 32);
    EXPECT_EQ(sheet.src_top, 0);
}
