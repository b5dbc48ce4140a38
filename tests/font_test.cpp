// Bitmap fonts: the metrics file, text width and pen, drawing, hit-testing, integer text.
#include <gtest/gtest.h>

#include <climits>

#include <GL/gl.h>

#include "core/files.h"
#include "render/font.h"
#include "render/texture.h"
#include "tests/support/test_support.h"

// Three glyphs over the 64 x 64 quadrants fixture: A red, B green, C blue.
static const char *const three_glyphs =
    "glyph count 3\n"
    "glyph list A B C\n"
    "pen advance 34 36 38\n"
    "glyph rects 0 0 32 32  32 0 32 32  0 32 32 64\n";

// Each test starts with an open, cleared window and a font read from three.txt. Tests that load a
// second file into the same font also check what it leaves of those first values.
class FontTest : public ::testing::Test {
protected:
    TempDir dir;
    Font font{};

    void SetUp() override
    {
        open_test_window();
        clear_test_window();
        write_file(dir.path + "three.txt", three_glyphs);
        load_font_metrics(font, "three.txt", 16);
        // The metrics file has no line height, so it is set here. Recorded heights are this value
        // times scale_y, such as 64 x 0.5 = 32.
        font.sheet.height = 64;
    }
};

TEST_F(FontTest, ReadsTheMetricsFile)
{
    EXPECT_EQ(font.glyph_count, 3);
    EXPECT_EQ(font.space_width, 16);
    EXPECT_EQ(font.scale_x, 1);
    EXPECT_EQ(font.scale_y, 1);
    EXPECT_EQ(font.char_map['A'], 0);
    EXPECT_EQ(font.char_map['B'], 1);
    EXPECT_EQ(font.char_map['C'], 2);
    // An unlisted character maps to 0, the same value as A, so the map alone cannot tell the two
    // apart.
    EXPECT_EQ(font.char_map['D'], 0);
    EXPECT_EQ(font.advance[2], 38);
    // C reads as 0 32 32 64: left, top, width, bottom. The third number is a size but the fourth
    // is an edge, so C is 32 high, not 64.
    EXPECT_EQ(font.glyph_rects[2].left, 0);
    EXPECT_EQ(font.glyph_rects[2].top, 32);
    EXPECT_EQ(font.glyph_rects[2].width, 32);
    EXPECT_EQ(font.glyph_rects[2].bottom, 64);
}

// 300 glyphs, the characters cycling through the codes 33 to 255: only the first 255 fit.
TEST_F(FontTest, OversizedMetricsFileKeepsWhatFits)
{
    std::string chars, advances, rects;
    for (int i = 0; i < 300; ++i) {
        chars += static_cast<char>(33 + i % 223);
        chars += ' ';
        advances += std::to_string(i) + " ";
        rects += std::to_string(i) + " 1 2 3\n";
    }
    // The two words before each list differ from those in three.txt, yet the file loads: their
    // place counts, not their spelling.
    write_file(dir.path + "big.txt", "a b 300\nc d " + chars + "\ne f " + advances + "\ng h " + rects);
    Font big{};
    load_font_metrics(big, "big.txt", 12);
    EXPECT_EQ(big.glyph_count, 255);
    EXPECT_EQ(big.char_map[33], 223);  // listed again as glyph 223, within the record
    // Code 254 is entry 254 - 33 = 221. The second round reaches only code 64 by glyph 254, so
    // this entry is not replaced.
    EXPECT_EQ(big.char_map[254], 221);
    EXPECT_EQ(big.advance[254], 254);
    EXPECT_EQ(big.glyph_rects[254].left, 254);
    EXPECT_EQ(big.glyph_rects[254].bottom, 3);
    EXPECT_EQ(big.space_width, 12);
    // Code 255 (listed as glyph 222) has no map entry and shows glyph 0.
    EXPECT_EQ(text_width(big, "\xff"), big.advance[0]);
}

TEST_F(FontTest, NegativeCountReadsNoGlyphs)
{
    write_file(dir.path + "negative.txt", "a b -5\nc d A\ne f 99\ng h 1 2 3 4\n");
    load_font_metrics(font, "negative.txt", 12);
    EXPECT_EQ(font.glyph_count, 0);
    // The count of -5 is stored as 0 and the lists after it are not taken. A, B and the advance of
    // 34 (not 99) are still those of three.txt.
    EXPECT_EQ(font.char_map['A'], 0);
    EXPECT_EQ(font.char_map['B'], 1);
    EXPECT_EQ(font.advance[0], 34);
}

TEST_F(FontTest, ShortOrMissingFileKeepsTheRest)
{
    // The file ends after two advances and lists the characters in reverse, so A moves to glyph 2,
    // while the third advance and the rectangles keep their earlier values.
    write_file(dir.path + "short.txt", "glyph count 3\nglyph list C B A\npen advance 7 8");
    load_font_metrics(font, "short.txt", 20);
    EXPECT_EQ(font.char_map['A'], 2);
    EXPECT_EQ(font.advance[0], 7);
    EXPECT_EQ(font.advance[1], 8);
    EXPECT_EQ(font.advance[2], 38);
    EXPECT_EQ(font.glyph_rects[1].left, 32);

    // A scale other than 1 shows that even a missing file resets the scale and sets the space
    // width, leaving the glyph data alone.
    font.scale_x = 0.5f;
    load_font_metrics(font, "missing.txt", 9);
    EXPECT_EQ(font.space_width, 9);
    EXPECT_EQ(font.scale_x, 1);
    EXPECT_EQ(font.advance[0], 7);
}

// Advances near the int limits add up past it in a line of a few characters: the width is
// clamped, not an undefined conversion (a metrics file found by fuzzing).
TEST_F(FontTest, HugeAdvancesGiveAClampedWidth)
{
    write_file(dir.path + "huge.txt", "a b 2\nc d A B\ne f 2000000000 -2000000000\n");
    load_font_metrics(font, "huge.txt", 12);
    // Four advances of 2000000000 make 8000000000, far above INT_MAX.
    EXPECT_EQ(text_width(font, "AAAA"), INT_MAX);
    EXPECT_EQ(text_width(font, "BBBB"), INT_MIN);
    // Opposite advances cancel to exactly 0, so large values that stay in range as a sum are not
    // altered.
    EXPECT_EQ(text_width(font, "AB"), 0);
}

// Glyph rectangles at the int limits, such as left 2147483647 with width 1: drawing clamps
// the right edge instead of overflowing (UBSan reported left + width).
TEST_F(FontTest, GlyphRectanglesAtTheIntLimitsDrawWithoutOverflow)
{
    write_file(dir.path + "edges.txt",
               "a b 2\nc d A B\ne f 10 20\ng h 2147483647 0 1 32  -2147483648 0 -1 32\n");
    load_font_metrics(font, "edges.txt", 12);
    const struct {
        const char *text;
        int src_right;
        float pen_after;
    } cases[] = {{"A", INT_MAX, 110}, {"B", INT_MIN, 120}};
    for (const auto &c : cases) {
        // Drawing moves the pen, so each case puts it back. It then ends at 100 plus the advance,
        // 10 or 20, whatever the rectangle holds.
        font.sheet.x = 100;
        draw_text(font, c.text);
        EXPECT_EQ(font.sheet.src_right, c.src_right) << c.text;
        EXPECT_EQ(font.sheet.x, c.pen_after) << c.text;
    }
}

TEST_F(FontTest, TextWidthAtScaleRecordsTheRectangle)
{
    font.sheet.x = 50;
    font.sheet.y = 60;
    font.scale_x = 0.7f;
    font.scale_y = 0.5f;
    // Three spaces of 16 at scale 0.7 make 33.6: the returned width drops the fraction, while
    // text_w keeps it.
    EXPECT_EQ(text_width(font, "   "), 33);
    EXPECT_NEAR(font.text_w, 33.6f, 1e-5f);
    EXPECT_EQ(font.text_x, 50);
    EXPECT_EQ(font.text_y, 60);
    EXPECT_EQ(font.text_h, 32);
    // Measuring records the rectangle at the pen but does not move the pen.
    EXPECT_EQ(font.sheet.x, 50);

    font.scale_x = 1;
    EXPECT_EQ(text_width(font, "AB C"), 34 + 36 + 16 + 38);
    EXPECT_EQ(text_width(font, "Z"), 34);  // not listed: glyph 0
    // Empty text has no width but still records a full line height, here 32 because scale_y is
    // still 0.5.
    EXPECT_EQ(text_width(font, ""), 0);
    EXPECT_EQ(font.text_w, 0);
    EXPECT_EQ(font.text_h, 32);
}

TEST_F(FontTest, DrawTextMovesThePenAndContinues)
{
    font.sheet.x = 100;
    font.sheet.y = 40;
    // An arbitrary width that drawing must leave in the sheet, checked below with the height.
    font.sheet.width = 5;
    font.scale_x = 0.7f;
    draw_text(font, "   ");
    EXPECT_NEAR(font.sheet.x, 133.6f, 1e-4f);

    font.scale_x = 1;
    font.scale_y = 0.5f;
    draw_text(font, "AB");
    EXPECT_NEAR(font.sheet.x, 133.6f + 70, 1e-4f);
    draw_text(font, "C");
    EXPECT_NEAR(font.sheet.x, 133.6f + 70 + 38, 1e-4f);
    // text_x is where the last draw began, so it excludes the 38 that C added to the pen.
    EXPECT_NEAR(font.text_x, 133.6f + 70, 1e-4f);
    EXPECT_EQ(font.text_w, 38);
    EXPECT_EQ(font.text_h, 32);
    EXPECT_EQ(font.sheet.y, 40);
    EXPECT_EQ(font.sheet.width, 5);
    EXPECT_EQ(font.sheet.height, 64);
    // The source rectangle stays that of the last glyph drawn, C, with rows 32 to 64.
    EXPECT_EQ(font.sheet.src_top, 32);
    EXPECT_EQ(font.sheet.src_bottom, 64);

    const float pen = font.sheet.x;
    draw_text(font, "");
    EXPECT_EQ(font.sheet.x, pen);
    EXPECT_EQ(font.text_x, pen);
    EXPECT_EQ(font.text_w, 0);
}

// "BZ": B shows the green quadrant, the unlisted Z glyph 0, the red one, one advance later.
TEST_F(FontTest, DrawTextShowsGlyphsAndGlyphZeroForUnlistedCharacters)
{
    program_dir = SOURCE_DIR "/tests/";
    load_texture(font.sheet, "fixtures/", "quadrants_64.png");
    ASSERT_NE(font.sheet.texture, 0u);
    font.sheet.x = 100;
    font.sheet.y = 100;
    draw_text(font, "BZ");
    // B starts at 100 and Z at 100 + 36 = 136, so x 110 and 150 each fall inside one glyph.
    const Rgba b = read_screen_pixel(110, 130);
    const Rgba z = read_screen_pixel(150, 130);
    EXPECT_GT(b.g, 200);
    EXPECT_LT(b.r, 50);
    EXPECT_GT(z.r, 200);
    EXPECT_LT(z.g, 50);
    EXPECT_EQ(read_screen_pixel(110, 164).g, 0);  // glyphs are one line (64) tall
    EXPECT_EQ(font.sheet.src_left, 0);
    EXPECT_EQ(font.sheet.src_right, 32);
}

// A language's two glyphs, "ä" and "Ж", written in UTF-8, over the same quadrants: ä the blue
// one (bottom left), Ж the red one.
static const char *const two_extra_glyphs =
    "glyph count 2\n"
    "glyph list \xc3\xa4 \xd0\x96\n"
    "pen advance 40 42\n"
    "glyph rects 0 32 32 64  0 0 32 32\n";

// With a language's glyphs a UTF-8 sequence of one of them is that glyph; every other byte,
// a broken sequence's too, is taken as English takes it. Without them, bytes one by one as ever.
TEST_F(FontTest, ALanguagesGlyphsAreReadFromUtf8AndOtherBytesAsBefore)
{
    struct Case {
        const char *text;
        int width;
    };
    // English: each byte of "ä" (0xc3 0xa4) is unlisted and shows glyph 0, A (34 wide).
    const Case english[] = {{"A\xc3\xa4", 34 * 3}, {"B \xd0\x96", 36 + 16 + 34 * 2}};
    for (const Case &c : english)
        EXPECT_EQ(text_width(font, c.text), c.width) << c.text;

    write_file(dir.path + "extra.txt", two_extra_glyphs);
    load_extra_glyphs(font, "extra.txt");
    ASSERT_EQ(font.extra_count, 2);
    EXPECT_EQ(font.first_extra, 3);
    const Case language[] = {{"A\xc3\xa4", 34 + 40}, {"B \xd0\x96", 36 + 16 + 42}, {"\xc3\xa4\xd0\x96", 82},
                             {"\xc3", 34}, {"\xc3" "A", 34 + 34}, {"\xc3\xa5", 34 * 2}, {"\xe2\x80\x94", 34 * 3}};
    for (const Case &c : language)
        EXPECT_EQ(text_width(font, c.text), c.width) << c.text;

    program_dir = SOURCE_DIR "/tests/";
    load_texture(font.sheet, "fixtures/", "quadrants_64.png");
    load_texture(font.extra_sheet, "fixtures/", "quadrants_64.png");
    ASSERT_NE(font.extra_sheet.texture, 0u);
    font.sheet.x = 100;
    font.sheet.y = 100;
    draw_text(font, "B\xc3\xa4\xd0\x96");
    EXPECT_GT(read_screen_pixel(110, 130).g, 200);  // B from the English sheet
    EXPECT_GT(read_screen_pixel(146, 130).b, 200);  // ä, one advance of B later
    EXPECT_GT(read_screen_pixel(186, 130).r, 200);  // Ж after ä's advance
    EXPECT_FLOAT_EQ(font.text_w, 36 + 40 + 42);

    // The English metrics read again leave the font without the language's glyphs.
    program_dir = dir.path;
    load_font_metrics(font, "three.txt", 16);
    EXPECT_EQ(font.extra_count, 0);
}

struct HitCase {
    float x, y;
    bool hit;
};

TEST_F(FontTest, TextHitIsStrictlyInside)
{
    font.sheet.x = 100;
    font.sheet.y = 50;
    // text_hit tests the rectangle recorded last, so the text has to be measured or drawn first.
    text_width(font, "AB");  // rectangle 100, 50, 70 x 64
    // Points on the edges, x 100 and 170 or y 50 and 114, miss; those just inside hit.
    const HitCase cases[] = {
        {100, 60, false}, {170, 60, false}, {100.5f, 60, true}, {169.9f, 60, true},
        {120, 50, false}, {120, 114, false}, {120, 50.1f, true}, {120, 113.9f, true},
        {99, 60, false},  {120, 200, false},
    };
    for (const HitCase &c : cases)
        EXPECT_EQ(text_hit(font, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(IntToText, DecimalLikeStreamOutput)
{
    EXPECT_EQ(int_to_text(0), "0");
    EXPECT_EQ(int_to_text(-15), "-15");
    EXPECT_EQ(int_to_text(2400), "2400");
}

// One text at one scale, with the pen expected when it is centred on x 400.
struct CentreCase {
    const char *text;
    float scale;
    float pen_x;
};

TEST_F(FontTest, CentrePenHalvesTheWidthTruncated)
{
    const CentreCase cases[] = {
        {"AB", 1, 400 - 35},      // width 70
        {"   ", 0.7f, 400 - 16},  // width 33.6, taken as 33, halved to 16
        {"", 1, 400},
    };
    for (const CentreCase &c : cases) {
        // The scale goes in before centring because the measured width depends on it.
        font.scale_x = c.scale;
        centre_pen(font, c.text, 400, 250);
        EXPECT_EQ(font.sheet.x, c.pen_x) << c.text;
        EXPECT_EQ(font.sheet.y, 250);
        // The recorded rectangle starts at the centred pen, not where the pen stood before.
        EXPECT_EQ(font.text_x, c.pen_x);
        EXPECT_EQ(font.text_y, 250);
    }
    font.scale_x = 1;
    centre_pen(font, "C", 732, 10);
    EXPECT_EQ(font.sheet.x, 732 - 19);
}
