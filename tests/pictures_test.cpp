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
#include <sstream>
#include <string>
#include <vector>
#include <utility>

#include "core/files.h"
#include "core/language.h"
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
// centred on x or starting at x, its line's top at y; the texts of one line of a page (one screen
// at one moment) keep clear of each other, and each ends left of room. A tight place is one where
// the English text itself meets a decoration (the small lines at the foot, drawn over the
// picture's corner blocks): there a translation is never wider than the English.
struct TextPlace {
    const char *picture;
    std::string text;
    float scale;
    int x;
    int y;
    bool centred;
    bool numbers;
    const char *page;
    int room = 800;
    bool tight = false;
};

// The widest of the texts in font at scale.
std::string widest(Font &font, float scale, const std::vector<std::string> &texts)
{
    font.scale_x = font.scale_y = scale;
    std::string found;
    for (const std::string &text : texts)
        if (found.empty() || text_width(font, text) > text_width(font, found))
            found = text;
    return found;
}

const char *const action_ids[] = {"move left", "move right", "turn counter-clockwise", "turn clockwise", "drop",
                                  "pause", "back to the menu"};
// The key and pad names the controls page shows as words, in their context.
const std::vector<const char *> key_ids = {"up", "down", "left", "right", "space", "return", "escape", "backspace",
                                           "tab", "delete", "insert", "home", "end", "page up", "page down",
                                           "left shift", "right shift", "left ctrl", "right ctrl", "left alt",
                                           "right alt", "enter", "caps lock"};
const std::vector<const char *> pad_ids = {"left", "right", "up", "down", "a", "b", "start", "back"};

std::vector<std::string> shown(const char *const (&ids)[7])
{
    std::vector<std::string> texts;
    for (const char *id : ids)
        texts.emplace_back(tr(id));
    return texts;
}

std::vector<std::string> shown_inputs(const char *context, const std::vector<const char *> &ids)
{
    std::vector<std::string> texts;
    for (const char *id : ids)
        texts.emplace_back(tr_in(context, id));
    return texts;
}

std::string t(const char *id)
{
    return std::string(tr(id));
}

// Every text drawn over the two backgrounds in the language shown, with the widest values it
// can show; labels measures the choice of the widest.
std::vector<TextPlace> text_places(Font &labels)
{
    const std::string name(longest_name, 'w');
    const std::string action = widest(labels, 0.6f, shown(action_ids));
    const std::string input = widest(labels, 0.6f, shown_inputs("key", key_ids));
    const std::string either = fill_text(tr("%s or %s"), {input, input});
    const auto value = [&](const char *label, std::vector<std::string> values) {
        return t(label) + widest(labels, 1, values);
    };
    std::vector<TextPlace> places = {
        // the main page, the options page and the version
        {"intro.jpg", t("new game"), 1, 400, 40, true, false, "main"},
        {"intro.jpg", t("tutorial"), 1, 400, 100, true, false, "main"},
        {"intro.jpg", t("options"), 1, 400, 160, true, false, "main"},
        {"intro.jpg", t("high score"), 1, 400, 220, true, false, "main"},
        {"intro.jpg", t("credits"), 1, 400, 280, true, false, "main"},
        {"intro.jpg", t("exit"), 1, 400, 340, true, false, "main"},
        {"intro.jpg", t("version 1.2"), 0.7f, 440, 525, false, false, "main"},
        {"intro.jpg", t("the options could not be saved"), 0.6f, 400, 562, true, false, "main", 800, true},
        {"intro.jpg", t("controls"), 1, 400, 10, true, false, "options"},
        {"intro.jpg", value("fullscreen: ", {t("true"), t("false")}), 1, 220, 70, false, false, "options"},
        {"intro.jpg", value("music: ", {t("on"), t("off")}), 1, 220, 140, false, false, "options"},
        {"intro.jpg", value("sound effects: ", {t("on"), t("off")}), 1, 220, 210, false, false, "options"},
        {"intro.jpg", value("graphics effects: ", {t("on"), t("off")}), 1, 220, 280, false, false, "options"},
        {"intro.jpg", t("language: ") + t("English"), 1, 220, 325, false, false, "options"},
        {"intro.jpg", t("back"), 1, 400, 370, true, false, "options"},
        // the controls page: the headings, the rows' three columns, the line under them, its items
        {"intro.jpg", t("key"), 0.6f, 390, 8, false, false, "controls"},
        {"intro.jpg", t("pad"), 0.6f, 570, 8, false, false, "controls"},
        {"intro.jpg", widest(labels, 0.7f, shown(action_ids)), 0.7f, 90, 34, false, false, "controls", 387},
        {"intro.jpg", widest(labels, 0.7f, shown_inputs("key", key_ids)), 0.7f, 390, 34, false, false, "controls", 567},
        {"intro.jpg", fill_text(tr("pad %s"), {widest(labels, 0.7f, shown_inputs("pad", pad_ids))}), 0.7f, 570, 34, false,
         false, "controls"},
        {"intro.jpg",
         widest(labels, 0.6f,
                {fill_text(tr("press a key or a pad button for %s, escape cancels"), {action}),
                 fill_text(tr("%s is now %s"), {action, input}),
                 fill_text(tr("swapped: %s takes %s, %s takes %s"), {action, input, tr("drop"), tr_in("key", "up")}),
                 t("` hides the game: choose another key"),
                 fill_text(tr("%s cannot be chosen: choose another key"), {input}),
                 t("back to the menu keeps the pad's back: press a key"), t("the default controls are back")}),
         0.6f, 400, 278, true, false, "controls", 800, true},
        {"intro.jpg", t("defaults"), 1, 400, 318, true, false, "controls"},
        {"intro.jpg", t("back"), 1, 400, 370, true, false, "controls"},
        {"intro.jpg", t("the controls could not be saved"), 0.6f, 400, 562, true, false, "controls", 800, true},
        // the credits
        {"intro.jpg", t("all works were done by orvandel"), 1, 400, 50, true, false, "credits"},
        {"intro.jpg", t("developed in 2006 by brantel's games"), 1, 400, 120, true, false, "credits"},
        {"intro.jpg", fill_text(tr("for more games visit %s"), {maker_address}), 1, 400, 220, true, false, "credits"},
        {"intro.jpg", t("if you like this game please support us. more details on our webpage"), 0.6f, 400, 320,
         true, false, "credits"},
        {"intro.jpg", t("press any key to continue"), 0.6f, 400, 420, true, false, "credits"},
        // the high-score page's headings and its last lines; its rows follow below
        {"intro.jpg", t("level"), 0.7f, 370, 30, false, false, "highscore"},
        {"intro.jpg", t("time"), 0.7f, 470, 30, false, false, "highscore"},
        {"intro.jpg", t("score"), 0.7f, 580, 30, false, false, "highscore"},
        {"intro.jpg", t("press any key to continue"), 0.7f, 400, 400, true, false, "highscore"},
        {"intro.jpg",
         widest(labels, 0.6f,
                {fill_text(tr("the replay of row %s is refused: %s"), {"10", "too large"}),
                 t("the high scores could not be saved")}),
         0.6f, 400, 562, true, false, "highscore", 800, true},
        // the name entry and the victory screen
        {"intro.jpg", t("great score!!!"), 1, 400, 100, true, false, "name"},
        {"intro.jpg", t("please enter your name"), 1, 400, 135, true, false, "name"},
        {"intro.jpg", name, 1, 400, 190, true, false, "name"},
        {"intro.jpg", t("congratulations!"), 1, 400, 100, true, false, "victory"},
        {"intro.jpg", t("all eight levels completed"), 1, 400, 150, true, false, "victory"},
        {"intro.jpg", fill_text(tr("final score %s"), {"999999"}), 1, 400, 230, true, false, "victory"},
        // the play screen: pause, game over, the counter column, a replay's two lines
        {"back.jpg", t("pause... press any key to continue"), 1, 400, 10, true, false, "pause"},
        {"back.jpg", t("game over"), 1, 400, 20, true, false, "game over"},
        {"back.jpg", t("score"), 1, 732, 80, true, false, "play"},
        {"back.jpg", "999999", 1, 732, 125, true, true, "play"},
        {"back.jpg", t("level"), 1, 732, 180, true, false, "play"},
        {"back.jpg", "8", 1, 732, 225, true, true, "play"},
        {"back.jpg", t("time"), 1, 732, 280, true, false, "play"},
        {"back.jpg", "9999", 1, 732, 325, true, true, "play"},
        {"back.jpg", t("left"), 1, 732, 380, true, false, "play"},
        {"back.jpg", "99", 1, 732, 425, true, true, "play"},
        {"back.jpg", t("explode"), 1, 732, 480, true, false, "play"},
        {"back.jpg", t("time"), 1, 732, 510, true, false, "play"},
        {"back.jpg", "60", 1, 732, 555, true, true, "play"},
        {"back.jpg",
         widest(labels, 0.6f, {t("replay of the last game played"), fill_text(tr("replay of %s's game"), {name})}),
         0.6f, 400, 45, true, false, "replay"},
        {"back.jpg",
         widest(labels, 0.6f, {t("paused"), fill_text(tr("%s x"), {"8"})}) +
             t("   left/right speed   p pause   escape back"),
         0.6f, 400, 72, true, false, "replay", 800, true},
        // the same with the player's keys (letters to move, the game's own to go back), and the
        // caption of a nameless row
        {"back.jpg",
         widest(labels, 0.6f, {t("paused"), fill_text(tr("%s x"), {"8"})}) +
             fill_text(tr("   %s/%s speed   %s pause   %s back"), {"a", "d", "p", tr_in("key", "escape")}),
         0.6f, 400, 72, true, false, "replay keys", 800, true},
        {"back.jpg", t("replay of a nameless player's game"), 0.6f, 400, 45, true, false, "replay keys"},
        {"back.jpg", t("paused in the recorded game: the replay goes on by itself"), 0.6f, 400, 10, true, false,
         "replay keys"},
        // the tutorial's lines, each step a page
        {"back.jpg", t("tutorial mode. press escape to quit"), 0.7f, 400, 545, true, false, "tutorial"},
        {"back.jpg", t("the aim of the game is to remove as many squares as possible"), 0.7f, 400, 10, true, false,
         "tutorial 1"},
        {"back.jpg", t("to move the block you must press left or right cursor key"), 0.7f, 400, 40, true, false,
         "tutorial 1"},
        {"back.jpg", t("to drop the block you must press spacebar"), 0.7f, 400, 10, true, false, "tutorial 2"},
        {"back.jpg", t("to change the block's structure you must press up or down cursor key"), 0.6f, 400, 10, true,
         false, "tutorial 3"},
        {"back.jpg", t("the countdown to the explosion starts when you create a figure"), 0.6f, 400, 10, true, false,
         "tutorial 4"},
        {"back.jpg", t("that consist of at least 2x2 squares of the same colour"), 0.6f, 400, 40, true, false,
         "tutorial 4"},
        {"back.jpg", t("the squares will explode after the countdown get to zero."), 0.7f, 400, 10, true, false,
         "tutorial 5"},
        {"back.jpg", t("to get to the next level you must"), 0.7f, 400, 10, true, false, "tutorial 6"},
        {"back.jpg", t("cause specified amount of explosions."), 0.7f, 400, 40, true, false, "tutorial 6"},
        // the tutorial's key sentences with keys of the player's, word keys
        {"back.jpg", fill_text(tr("tutorial mode. press %s to quit"), {input}), 0.7f, 400, 545, true, false,
         "tutorial keys"},
        {"back.jpg", fill_text(tr("to move the block you must press %s"), {either}), 0.7f, 400, 40, true, false,
         "tutorial keys"},
        {"back.jpg", fill_text(tr("to drop the block you must press %s"), {input}), 0.7f, 400, 10, true, false,
         "tutorial keys"},
        {"back.jpg", fill_text(tr("to change the block's structure you must press %s"), {either}), 0.6f, 400, 10,
         true, false, "tutorial keys 3"},
    };
    for (int row = 0; row < 10; ++row) {
        const int y = 70 + 30 * row;
        for (auto [text, x] : {std::pair{std::to_string(row + 1), 120}, {std::string(maker_address), 170},
                               {std::string("8"), 420}, {std::string("9999"), 500}, {std::string("999999"), 600}})
            places.push_back({"intro.jpg", text, 0.6f, x, y, false, false, "highscore"});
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

bool boxes_meet(const Box &a, const Box &b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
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

// The fonts as the language shown draws them: the English metrics, and a language's own glyphs
// with their sheet's width and height.
struct ShownFonts {
    Font labels, numbers;
    Surface label_sheet, number_sheet, extra_sheet;
};

void load_shown_fonts(ShownFonts &fonts, const std::string &dir)
{
    load_font_metrics(fonts.labels, "bobcat36.txt", 16);
    load_font_metrics(fonts.numbers, "font1.txt", 12);
    fonts.label_sheet.reset(IMG_Load((dir + "bobcat36.png").c_str()));
    fonts.number_sheet.reset(IMG_Load((dir + "font1.png").c_str()));
    if (language == 0)
        return;
    const std::string name = std::string("bobcat36-") + languages[language].code;
    load_extra_glyphs(fonts.labels, name + ".txt");
    fonts.extra_sheet.reset(IMG_Load((dir + name + ".png").c_str()));
}

// Each place's box in the language shown, and whether it keeps clear of the background's
// decorations and inside its room.
struct Measured {
    std::vector<TextPlace> places;
    std::vector<Box> boxes;
    std::vector<bool> clear;
};

Measured measure_places(const std::string &dir)
{
    static ShownFonts fonts;
    load_shown_fonts(fonts, dir);
    Surface back(IMG_Load((dir + "back.jpg").c_str())), intro(IMG_Load((dir + "intro.jpg").c_str()));
    EXPECT_TRUE(fonts.label_sheet && fonts.number_sheet && back && intro);
    Measured measured{text_places(fonts.labels), {}, {}};
    for (const TextPlace &place : measured.places) {
        Font &font = place.numbers ? fonts.numbers : fonts.labels;
        const Box box = text_box(place, font, (place.numbers ? fonts.number_sheet : fonts.label_sheet)->h);
        SDL_Surface *picture = std::string(place.picture) == "back.jpg" ? back.get() : intro.get();
        measured.boxes.push_back(box);
        measured.clear.push_back(box.left >= 0 && box.right <= place.room && brightest_patch(picture, box) < 0.25f);
    }
    return measured;
}

// Every text of the language shown stays inside the picture and left of its room and keeps clear
// of the backgrounds' decorations (no block, title or panel edge under or touching it), or, in a
// tight place, is no wider than the English text; and it keeps clear of the texts beside it.
void check_text_places(const std::string &dir)
{
    const int shown_language = language;
    set_language(0);
    const Measured english = measure_places(dir);
    set_language(shown_language);
    const Measured shown = measure_places(dir);
    ASSERT_EQ(shown.places.size(), english.places.size());
    for (std::size_t i = 0; i < shown.places.size(); ++i) {
        const TextPlace &place = shown.places[i];
        const Box &box = shown.boxes[i];
        const bool no_wider = box.right - box.left <= english.boxes[i].right - english.boxes[i].left;
        EXPECT_TRUE(shown.clear[i] || (place.tight && no_wider))
            << place.picture << ": \"" << place.text << "\" at " << place.x << ", " << place.y << " in x "
            << box.left << " to " << box.right << " (room to " << place.room
            << ") meets a decoration or leaves its room";
        EXPECT_TRUE(english.clear[i] || place.tight) << "\"" << english.places[i].text << "\" is in a tight place";
        for (std::size_t j = i + 1; j < shown.places.size(); ++j) {
            if (std::string(place.page) == shown.places[j].page && place.y == shown.places[j].y) {
                EXPECT_FALSE(boxes_meet(box, shown.boxes[j]))
                    << place.page << ": \"" << place.text << "\" meets \"" << shown.places[j].text << "\"";
            }
        }
    }
}

TEST_F(Pictures, TextPlacesStayClearOfDecorations)
{
    check_text_places(dir);
}

// Each language as English: its catalogue's texts, measured with its own glyphs.
class LanguagePictures : public Pictures, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        Pictures::SetUp();
        program_dir = std::string(GAME_DIR) + "/";
        set_language(GetParam());
    }
    void TearDown() override { set_language(0); }
};

std::string language_name(const ::testing::TestParamInfo<int> &info)
{
    return languages[info.param].code;
}

TEST_P(LanguagePictures, TextPlacesStayClearOfDecorationsAndOfEachOther)
{
    check_text_places(dir);
}

// The msgids of po/kolvane.pot, with their contexts.
std::vector<std::pair<std::string, std::string>> catalogue_ids()
{
    std::istringstream pot(read_whole_file(std::string(SOURCE_DIR) + "/po/kolvane.pot"));
    std::vector<std::pair<std::string, std::string>> ids;
    std::string context;
    for (std::string line; std::getline(pot, line);) {
        const auto quoted = [&](std::size_t from) { return line.substr(from + 1, line.size() - from - 2); };
        if (line.rfind("msgctxt ", 0) == 0)
            context = quoted(8);
        else if (line.rfind("msgid ", 0) == 0 && line != "msgid \"\"") {
            std::string id = quoted(6);
            for (std::size_t at; (at = id.find("\\\"")) != std::string::npos;)
                id.erase(at, 1);
            ids.emplace_back(context, id);
            context.clear();
        }
    }
    return ids;
}

// No text of the catalogue shows the stand-in glyph 0 ('!' itself aside), none is left English
// but those that are the same in the language, and the glyphs the language adds are its own.
TEST_P(LanguagePictures, EveryTextHasItsGlyphs)
{
    static ShownFonts fonts;
    load_shown_fonts(fonts, dir);
    ASSERT_TRUE(fonts.extra_sheet);
    ASSERT_GT(fonts.labels.extra_count, 0);
    const auto ids = catalogue_ids();
    ASSERT_GT(ids.size(), 90u);
    int translated = 0;
    for (const auto &[context, id] : ids) {
        const std::string text(context.empty() ? tr(id.c_str()) : tr_in(context.c_str(), id.c_str()));
        translated += text != id;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t from = at;
            const int glyph = glyph_at(fonts.labels, text, at);
            EXPECT_TRUE(glyph != 0 || text[from] == '!') << "\"" << text << "\" has no glyph at byte " << from;
        }
    }
    EXPECT_GT(translated, static_cast<int>(ids.size()) * 3 / 4);
    for (int i = 0; i < fonts.labels.extra_count; ++i) {
        const GlyphRect &rect = fonts.labels.glyph_rects[fonts.labels.first_extra + i];
        EXPECT_TRUE(rect.left >= 0 && rect.width > 0 && rect.left + rect.width <= fonts.extra_sheet->w);
        EXPECT_EQ(rect.bottom, fonts.extra_sheet->h);
        EXPECT_EQ(glyph_border_alpha(fonts.extra_sheet.get(), rect), 0.0f) << "extra glyph " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, LanguagePictures, ::testing::Range(1, language_count), language_name);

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
