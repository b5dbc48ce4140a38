// Generated pictures and fonts: sizes, sheet layouts, font metrics and coverage, and repeatable output.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <utility>

#include "core/files.h"
#include "render/font.h"
#include "tests/support/test_support.h"

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface *surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

const char *const generated_files[] = {"back.jpg",    "intro.jpg",     "klocki.jpg",  "wybuch.png",   "posw.png",
                                       "particle.png", "particle2.png", "font1.png",   "font1.txt",    "bobcat36.png",
                                       "bobcat36.txt", "icon-16.png",   "icon-32.png", "icon-48.png",  "icon-64.png",
                                       "icon-128.png", "icon-256.png"};

bool generate_into(const std::string &dir)
{
    std::string command = std::string(BINARY_DIR) + "/tools/gen_pictures " + dir;
    return std::system(command.c_str()) == 0;
}

struct FontCase {
    const char *metrics;
    const char *image;
    int space_width;
};
const FontCase font_cases[] = {{"font1.txt", "font1.png", 12}, {"bobcat36.txt", "bobcat36.png", 16}};

// The pictures the build generated, or, when the build makes no media, one generator run shared
// by every test of this program.
class Pictures : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        scratch = new TempDir;
        const std::string built = std::string(BINARY_DIR) + "/media-out/pictures/";
        if (file_exists(built + "bobcat36.txt")) {
            dir = built;
            generated = true;
        } else {
            dir = scratch->path;
            generated = generate_into(dir);
        }
    }
    static void TearDownTestSuite() { delete scratch; }
    void SetUp() override
    {
        ASSERT_TRUE(generated) << "gen_pictures failed";
        program_dir = dir;
    }

    static Surface load(const std::string &name)
    {
        Surface surface(IMG_Load((dir + name).c_str()));
        EXPECT_TRUE(surface) << name << ": " << IMG_GetError();
        return surface;
    }

    // Reads the font's metrics into font, afresh, and loads its sheet.
    static Surface load_font(const FontCase &font_case, Font &font)
    {
        font = Font{};
        load_font_metrics(font, font_case.metrics, font_case.space_width);
        return load(font_case.image);
    }

    static TempDir *scratch;
    static std::string dir;
    static bool generated;
};
TempDir *Pictures::scratch = nullptr;
std::string Pictures::dir;
bool Pictures::generated = false;

struct Rgbaf {
    float r, g, b, a;
    float luma() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

Rgbaf pixel(SDL_Surface *surface, int x, int y)
{
    Uint8 *row = static_cast<Uint8 *>(surface->pixels) + y * surface->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// Mean colour of the square x0..x0+size, y0..y0+size.
Rgbaf mean_colour(SDL_Surface *surface, int x0, int y0, int size)
{
    Rgbaf sum{0, 0, 0, 0};
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) {
            Rgbaf p = pixel(surface, x, y);
            sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, sum.a + p.a};
        }
    float n = static_cast<float>(size * size);
    return {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
}

float distance(Rgbaf a, Rgbaf b)
{
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

struct ExpectedSize {
    const char *name;
    int width, height;
};

TEST_F(Pictures, EveryPictureDecodesAtItsSize)
{
    const ExpectedSize sizes[] = {{"back.jpg", 800, 600},   {"intro.jpg", 800, 600},     {"klocki.jpg", 256, 256},
                                  {"wybuch.png", 512, 512}, {"posw.png", 256, 256},      {"particle.png", 16, 16},
                                  {"particle2.png", 16, 16}};
    for (const ExpectedSize &expected : sizes) {
        Surface surface = load(expected.name);
        ASSERT_TRUE(surface);
        EXPECT_EQ(surface->w, expected.width) << expected.name;
        EXPECT_EQ(surface->h, expected.height) << expected.name;
    }
}

// The largest colour distance from the floor on the outermost ring of the 32 x 32 frame at (x0, y0).
float frame_ring_distance(SDL_Surface *sheet, int x0, int y0, Rgbaf floor)
{
    float largest = 0;
    for (int k = 0; k < 32; ++k)
        for (auto [x, y] : {std::pair{x0 + k, y0}, {x0 + k, y0 + 31}, {x0, y0 + k}, {x0 + 31, y0 + k}})
            largest = std::max(largest, distance(pixel(sheet, x, y), floor));
    return largest;
}

// Frame n of the square sheet lies at (32 (n mod 8), 32 (n / 8)); the rest of the sheet is empty floor.
// Every frame's outermost ring is floor as well, so a square drawn scaled with linear filtering,
// which samples one texel beyond its frame, picks up nothing of its neighbour's colour.
TEST_F(Pictures, SquareSheetHoldsSixteenFramesInRowsOfEight)
{
    Surface sheet = load("klocki.jpg");
    ASSERT_TRUE(sheet);
    Rgbaf floor = pixel(sheet.get(), 128, 200);
    for (int code = 0; code < 16; ++code) {
        int x = (code % 8) * 32, y = (code / 8) * 32;
        EXPECT_GT(distance(mean_colour(sheet.get(), x + 4, y + 4, 24), floor), 0.2f) << "frame " << code;
        EXPECT_LT(frame_ring_distance(sheet.get(), x, y, floor), 0.08f) << "border of frame " << code;
    }
    EXPECT_LT(distance(mean_colour(sheet.get(), 0, 64, 192), floor), 0.02f);
}

// Ring of pixels around the frame centre where the motif sits, and the face outside it.
float face_luma(SDL_Surface *sheet, int code)
{
    int x = (code % 8) * 32, y = (code / 8) * 32;
    return (mean_colour(sheet, x + 4, y + 4, 5).luma() + mean_colour(sheet, x + 23, y + 23, 5).luma()) / 2;
}

TEST_F(Pictures, EachLevelsTwoColoursDifferInLightnessAndNeighbouringLevelsDiffer)
{
    Surface sheet = load("klocki.jpg");
    ASSERT_TRUE(sheet);
    for (int level = 1; level <= 8; ++level) {
        int light = 2 * level - 2, dark = 2 * level - 1;
        EXPECT_GT(face_luma(sheet.get(), light) - face_luma(sheet.get(), dark), 0.25f) << "level " << level;
        if (level == 8)
            continue;
        for (int a : {light, dark})
            for (int b : {light + 2, dark + 2}) {
                EXPECT_GT(distance(mean_colour(sheet.get(), (a % 8) * 32 + 3, (a / 8) * 32 + 3, 26),
                                   mean_colour(sheet.get(), (b % 8) * 32 + 3, (b / 8) * 32 + 3, 26)),
                          0.2f)
                    << "codes " << a << " and " << b;
            }
    }
}

// Alpha summed over one 64 x 64 cell of the explosion sheet, and its largest alpha on the cell's border.
struct CellAlpha {
    float total;
    float border;
};

CellAlpha explosion_cell(SDL_Surface *sheet, int frame)
{
    int x0 = (frame % 8) * 64, y0 = (frame / 8) * 64;
    CellAlpha cell{0, 0};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float a = pixel(sheet, x0 + x, y0 + y).a;
            cell.total += a;
            if (x == 0 || y == 0 || x == 63 || y == 63)
                cell.border = std::max(cell.border, a);
        }
    return cell;
}

TEST_F(Pictures, ExplosionHasThirtyOneFramesThatStayInTheirCellsAndFade)
{
    Surface sheet = load("wybuch.png");
    ASSERT_TRUE(sheet);
    for (int frame = 0; frame < 31; ++frame) {
        CellAlpha cell = explosion_cell(sheet.get(), frame);
        EXPECT_GT(cell.total, 5.0f) << "frame " << frame << " is empty";
        EXPECT_EQ(cell.border, 0.0f) << "frame " << frame << " reaches its neighbours";
    }
    EXPECT_EQ(explosion_cell(sheet.get(), 31).total, 0.0f);
    EXPECT_LT(explosion_cell(sheet.get(), 30).total, explosion_cell(sheet.get(), 3).total / 4);
    EXPECT_GT(pixel(sheet.get(), 32, 32).a, 0.9f) << "no flash in frame 0";
}

// The glow and the particles: opaque-ish centre, alpha never rising outward, zero at the edge.
TEST_F(Pictures, GlowAndParticlesFallSmoothlyToNothing)
{
    for (const char *name : {"posw.png", "particle.png", "particle2.png"}) {
        Surface image = load(name);
        ASSERT_TRUE(image);
        int half = image->w / 2;
        EXPECT_GT(pixel(image.get(), half, half).a, 0.6f) << name;
        EXPECT_EQ(pixel(image.get(), 0, 0).a, 0.0f) << name;
        EXPECT_EQ(pixel(image.get(), 0, half).a, 0.0f) << name;
        float step_limit = std::string(name) == "posw.png" ? 8.0f / 255 : 1.0f;
        for (int x = half + 1; x < image->w; ++x) {
            float inner = pixel(image.get(), x - 1, half).a, outer = pixel(image.get(), x, half).a;
            EXPECT_LE(outer, inner) << name << " at x " << x;
            EXPECT_LE(inner - outer, step_limit) << name << " has a hard step at x " << x;
        }
    }
}

const std::string required_characters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!':-/?()[\\]^_`";


// Each icon: square, clear at the corners, four opaque squares with the diagonal ones alike and
// the neighbours told apart by colour.
TEST_F(Pictures, IconsShowABlockOfFourSquaresAtEverySize)
{
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string name = "icon-" + std::to_string(size) + ".png";
        Surface icon = load(name);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->w, size) << name;
        EXPECT_EQ(icon->h, size) << name;
        for (int corner : {0, size - 1})
            EXPECT_EQ(pixel(icon.get(), corner, corner).a, 0.0f) << name;
        const int quarter = size / 4, cell = std::max(2, size / 8);
        Rgbaf places[4];
        for (int place = 0; place < 4; ++place) {
            places[place] = mean_colour(icon.get(), quarter + (place % 2) * 2 * quarter - cell / 2,
                                        quarter + (place / 2) * 2 * quarter - cell / 2, cell);
            EXPECT_GT(places[place].a, 0.95f) << name << " square " << place;
        }
        EXPECT_LT(distance(places[0], places[3]), 0.15f) << name;
        EXPECT_LT(distance(places[1], places[2]), 0.15f) << name;
        EXPECT_GT(distance(places[0], places[1]), 0.3f) << name;
    }
}

TEST_F(Pictures, FontMetricsLoadAndCoverEveryCharacterWithInkedGlyphs)
{
    for (const FontCase &font_case : font_cases) {
        SCOPED_TRACE(font_case.metrics);
        static Font font;
        Surface image = load_font(font_case, font);
        ASSERT_TRUE(image);
        EXPECT_LE(image->w, 2048);
        EXPECT_GE(font.glyph_count, static_cast<int>(required_characters.size()));
        for (char c : required_characters) {
            int glyph = font.char_map[static_cast<unsigned char>(c)];
            EXPECT_TRUE(glyph != 0 || c == '!') << c << " is not listed";
            const GlyphRect &rect = font.glyph_rects[glyph];
            EXPECT_GT(font.advance[glyph], 0) << c;
            ASSERT_TRUE(rect.left >= 0 && rect.width > 0 && rect.left + rect.width <= image->w) << c;
            EXPECT_EQ(rect.top, 0) << c;
            EXPECT_EQ(rect.bottom, image->h) << c << ": a glyph must be as tall as the line";
            float ink = 0;
            for (int y = 0; y < image->h; ++y)
                for (int x = rect.left; x < rect.left + rect.width; ++x)
                    ink += pixel(image.get(), x, y).a;
            EXPECT_GT(ink, 10.0f) << c << " draws nothing";
        }
    }
}

// Alpha of a texel, or 0 beyond the sheet, where GL's clamped border is transparent too.
float alpha_or_clear(SDL_Surface *surface, int x, int y)
{
    if (x < 0 || y < 0 || x >= surface->w || y >= surface->h)
        return 0;
    return pixel(surface, x, y).a;
}

// Largest alpha on the outermost ring of a glyph's rectangle and on the columns just beside it.
float glyph_border_alpha(SDL_Surface *sheet, const GlyphRect &rect)
{
    const int right = rect.left + rect.width;
    float border = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x : {rect.left - 1, rect.left, right - 1, right})
            border = std::max(border, alpha_or_clear(sheet, x, y));
    for (int x = rect.left; x < right; ++x)
        for (int y : {rect.top, rect.bottom - 1})
            border = std::max(border, alpha_or_clear(sheet, x, y));
    return border;
}

// Drawn scaled with linear filtering, a glyph samples up to one texel beyond its rectangle: with
// that column clear it picks up nothing of its neighbour, and with its own border clear its glow
// and shadow end inside it instead of being cut at its edges.
TEST_F(Pictures, EveryGlyphRectangleHasAClearBorderAndClearColumnsBesideIt)
{
    for (const FontCase &font_case : font_cases) {
        SCOPED_TRACE(font_case.metrics);
        static Font font;
        Surface sheet = load_font(font_case, font);
        ASSERT_TRUE(sheet);
        ASSERT_GT(font.glyph_count, 0);
        for (int glyph = 0; glyph < font.glyph_count; ++glyph)
            EXPECT_EQ(glyph_border_alpha(sheet.get(), font.glyph_rects[glyph]), 0.0f) << "glyph " << glyph;
    }
}

// The counter column is 124 pixels wide (x 670 to 794): its widest label and a six-digit score must fit.
TEST_F(Pictures, FontsSuitTheLineHeightAndTheCounterColumn)
{
    static Font labels, numbers;
    load_font_metrics(labels, "bobcat36.txt", 16);
    load_font_metrics(numbers, "font1.txt", 12);
    Surface label_image = load("bobcat36.png");
    ASSERT_TRUE(label_image);
    EXPECT_GE(label_image->h, 32);
    EXPECT_LE(label_image->h, 48);
    EXPECT_LE(text_width(labels, "explode"), 124);
    EXPECT_GE(text_width(labels, "explode"), 80);
    EXPECT_LE(text_width(numbers, "888888"), 124);
}

// A text the screens draw over a background: bobcat36 (font1 for the counters' values) at its scale,
// centred on x or starting at x, its line's top at y.
struct TextPlace {
    const char *picture;
    std::string text;
    float scale;
    int x;
    int y;
    bool centred;
    bool numbers;
};

// Every text drawn over the two backgrounds, with the widest values it can show.
std::vector<TextPlace> text_places()
{
    std::vector<TextPlace> places = {
        // the main page, the options page and the version
        {"intro.jpg", "new game", 1, 400, 40, true, false},
        {"intro.jpg", "tutorial", 1, 400, 100, true, false},
        {"intro.jpg", "options", 1, 400, 160, true, false},
        {"intro.jpg", "high score", 1, 400, 220, true, false},
        {"intro.jpg", "credits", 1, 400, 280, true, false},
        {"intro.jpg", "exit", 1, 400, 340, true, false},
        {"intro.jpg", "version 1.2", 0.7f, 440, 525, false, false},
        {"intro.jpg", "fullscreen: false", 1, 220, 70, false, false},
        {"intro.jpg", "music: off", 1, 220, 140, false, false},
        {"intro.jpg", "sound effects: off", 1, 220, 210, false, false},
        {"intro.jpg", "graphics effects: off", 1, 220, 280, false, false},
        {"intro.jpg", "back", 1, 400, 370, true, false},
        // the credits
        {"intro.jpg", "all works were done by orvandel", 1, 400, 50, true, false},
        {"intro.jpg", "developed in 2006 by brantel's games", 1, 400, 120, true, false},
        {"intro.jpg", std::string("for more games visit ") + maker_address, 1, 400, 220, true, false},
        {"intro.jpg", "if you like this game please support us. more details on our webpage", 0.6f, 400, 320, true,
         false},
        {"intro.jpg", "press any key to continue", 0.6f, 400, 420, true, false},
        // the high-score page's headings and its last line; its rows follow below
        {"intro.jpg", "level", 0.7f, 370, 30, false, false},
        {"intro.jpg", "time", 0.7f, 470, 30, false, false},
        {"intro.jpg", "score", 0.7f, 580, 30, false, false},
        {"intro.jpg", "press any key to continue", 0.7f, 400, 400, true, false},
        // the name entry and the victory screen
        {"intro.jpg", "great score!!!", 1, 400, 100, true, false},
        {"intro.jpg", "please enter your name", 1, 400, 135, true, false},
        {"intro.jpg", "wwwwwwwwwwwwwwww", 1, 400, 190, true, false},
        {"intro.jpg", "congratulations!", 1, 400, 100, true, false},
        {"intro.jpg", "all eight levels completed", 1, 400, 150, true, false},
        {"intro.jpg", "final score 999999", 1, 400, 230, true, false},
        // the play screen: pause, game over, the counter column
        {"back.jpg", "pause... press any key to continue", 1, 400, 10, true, false},
        {"back.jpg", "game over", 1, 400, 20, true, false},
        {"back.jpg", "score", 1, 732, 80, true, false},
        {"back.jpg", "999999", 1, 732, 125, true, true},
        {"back.jpg", "level", 1, 732, 180, true, false},
        {"back.jpg", "8", 1, 732, 225, true, true},
        {"back.jpg", "time", 1, 732, 280, true, false},
        {"back.jpg", "9999", 1, 732, 325, true, true},
        {"back.jpg", "left", 1, 732, 380, true, false},
        {"back.jpg", "99", 1, 732, 425, true, true},
        {"back.jpg", "explode", 1, 732, 480, true, false},
        {"back.jpg", "time", 1, 732, 510, true, false},
        {"back.jpg", "60", 1, 732, 555, true, true},
        // the tutorial's lines
        {"back.jpg", "tutorial mode. press escape to quit", 0.7f, 400, 545, true, false},
        {"back.jpg", "the aim of the game is to remove as many squares as possible", 0.7f, 400, 10, true, false},
        {"back.jpg", "to move the block you must press left or right cursor key", 0.7f, 400, 40, true, false},
        {"back.jpg", "to drop the block you must press spacebar", 0.7f, 400, 10, true, false},
        {"back.jpg", "to change the block's structure you must press up or down cursor key", 0.6f, 400, 10, true,
         false},
        {"back.jpg", "the countdown to the explosion starts when you create a figure", 0.6f, 400, 10, true, false},
        {"back.jpg", "that consist of at least 2x2 squares of the same colour", 0.6f, 400, 40, true, false},
        {"back.jpg", "the squares will explode after the countdown get to zero.", 0.7f, 400, 10, true, false},
        {"back.jpg", "to get to the next level you must", 0.7f, 400, 10, true, false},
        {"back.jpg", "cause specified amount of explosions.", 0.7f, 400, 40, true, false},
    };
    for (int row = 0; row < 10; ++row) {
        const int y = 70 + 30 * row;
        for (auto [text, x] : {std::pair{std::to_string(row + 1), 120}, {std::string(maker_address), 170},
                               {std::string("8"), 420}, {std::string("9999"), 500}, {std::string("999999"), 600}})
            places.push_back({"intro.jpg", text, 0.6f, x, y, false, false});
    }
    return places;
}

struct Box {
    int left, top, right, bottom;  // right and bottom excluded
};

// The text's line box, 3 pixels wider on each side, where the first and last letters' ink ends.
Box text_box(const TextPlace &place, Font &font, int line_height)
{
    font.scale_x = font.scale_y = place.scale;
    const int width = text_width(font, place.text);
    const int left = place.centred ? place.x - width / 2 : place.x;
    return {left - 3, place.y, left + width + 3, place.y + static_cast<int>(line_height * place.scale)};
}

// The luma that at least three pixels of the 3 x 3 neighbourhood of (x, y) reach: a lone star of
// the sky, or two, do not count; a line or a shape does.
float third_brightest_around(SDL_Surface *picture, int x, int y)
{
    float lumas[9];
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            lumas[count++] =
                pixel(picture, std::clamp(x + dx, 0, picture->w - 1), std::clamp(y + dy, 0, picture->h - 1)).luma();
    std::nth_element(lumas, lumas + 2, lumas + 9, std::greater<float>());
    return lumas[2];
}

// The brightest of those over the box: the sky with its stars stays below 0.2, the decorations
// (blocks, the title, the panel's edges) reach 0.3 and more.
float brightest_patch(SDL_Surface *picture, const Box &box)
{
    float brightest = 0;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, picture->h); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, picture->w); ++x)
            brightest = std::max(brightest, third_brightest_around(picture, x, y));
    return brightest;
}

// The backgrounds leave every text's place clear: no block, title or panel edge under or touching it.
TEST_F(Pictures, TextPlacesStayClearOfDecorations)
{
    static Font labels, numbers;
    load_font_metrics(labels, "bobcat36.txt", 16);
    load_font_metrics(numbers, "font1.txt", 12);
    Surface label_sheet = load("bobcat36.png"), number_sheet = load("font1.png");
    Surface back = load("back.jpg"), intro = load("intro.jpg");
    ASSERT_TRUE(label_sheet && number_sheet && back && intro);
    for (const TextPlace &place : text_places()) {
        Font &font = place.numbers ? numbers : labels;
        const Box box = text_box(place, font, (place.numbers ? number_sheet : label_sheet)->h);
        SDL_Surface *picture = std::string(place.picture) == "back.jpg" ? back.get() : intro.get();
        EXPECT_LT(brightest_patch(picture, box), 0.25f)
            << place.picture << ": \"" << place.text << "\" at " << place.x << ", " << place.y
            << " meets a decoration in x " << box.left << " to " << box.right << ", y " << box.top << " to "
            << box.bottom;
    }
}

TEST_F(Pictures, OutputIsTheSameOnEveryRun)
{
    TempDir second;
    ASSERT_TRUE(generate_into(second.path));
    for (const char *name : generated_files) {
        std::string first_bytes = read_whole_file(dir + name);
        EXPECT_FALSE(first_bytes.empty()) << name;
        EXPECT_TRUE(first_bytes == read_whole_file(second.path + name)) << name << " differs between runs";
    }
}

}  // namespace
