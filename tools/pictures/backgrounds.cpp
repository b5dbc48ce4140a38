// The two 800 x 600 backgrounds: the play screen with its well and counter panel, and the menu with the title.
#include <cmath>

#include "pictures.h"
#include "text.h"

// Play-screen geometry: the well of 20 x 15 squares and the counter column centred on x = 732.
static constexpr int well_left = 18, well_top = 102, well_width = 640, well_height = 480;
static constexpr int column_centre = 732;
// The counter panel lies under the well's frame and runs off the picture's right and bottom edges:
// the column's widest label, "explode", spans x 673 to 792, too wide for edges of its own on both
// sides. Its top stays below the tutorial's second line (y 40 to 69).
static constexpr int panel_left = 656, panel_top = 76, panel_right = 816, panel_bottom = 616;
// Tops of the counter values (in font1), whose digits fill rows 9 to 32 of their line, and the
// gaps between the counter groups.
static constexpr int value_tops[] = {125, 225, 325, 425, 555};
static constexpr int group_gaps[] = {172, 272, 372, 472};
// The recessed slot behind each value: wide enough for a five-digit score, its middle on the digits.
static constexpr int slot_half_width = 56, slot_half_height = 17, slot_middle = 20;

// Deep night sky: a vertical gradient, drifting nebula and a few faint stars.
static Image night_sky(Pixel top, Pixel bottom, Pixel nebula_a, Pixel nebula_b, float nebula_strength, int seed)
{
    Image image = make_image(800, 600, top);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            Pixel p = mix(top, bottom, y / 599.0f);
            float cloud = fractal_noise(x / 170.0f, y / 170.0f, 5, seed);
            float hue = fractal_noise(x / 260.0f + 9.0f, y / 260.0f, 3, seed + 50);
            float density = std::pow(smoothstep(0.35f, 0.8f, cloud), 1.5f) * nebula_strength;
            add_light(p, mix(nebula_a, nebula_b, smoothstep(0.3f, 0.7f, hue)), density);
            float star = hash_noise(x, y, seed + 99);
            if (star > 0.9975f)
                add_light(p, rgb(0xc8d8ff), (star - 0.9975f) / 0.0025f * 0.55f);
            pixel_at(image, x, y) = p;
        }
    return image;
}

// Adds a blurred copy of a shape as light: the glow of a lit edge.
static void add_glow(Image &image, Mask shape, float sigma, Pixel colour, float strength)
{
    blur_mask(shape, sigma);
    add_mask_light(image, shape, 0, 0, colour, strength);
}

// Mask of the outline of a rounded box, line_width pixels wide.
static Mask box_outline(float left, float top, float right, float bottom, float radius, float line_width)
{
    Mask mask = make_mask(800, 600);
    float cx = (left + right) * 0.5f, cy = (top + bottom) * 0.5f;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            float d = rounded_box_distance(x + 0.5f, y + 0.5f, cx, cy, (right - left) * 0.5f, (bottom - top) * 0.5f,
                                           radius);
            mask_at(mask, x, y) = coverage(std::fabs(d) - line_width * 0.5f);
        }
    return mask;
}

// A metal frame around the well, bevelled, with a cold light running along its inner edge.
static void paint_well_frame(Image &image)
{
    const float cx = well_left + well_width * 0.5f, cy = well_top + well_height * 0.5f;
    const float frame = 9.0f;
    add_glow(image, box_outline(well_left - frame, well_top - frame, well_left + well_width + frame,
                                well_top + well_height + frame, 12, 2),
             10.0f, rgb(0x3a6cff), 0.9f);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            float d = rounded_box_distance(x + 0.5f, y + 0.5f, cx, cy, well_width * 0.5f + frame,
                                           well_height * 0.5f + frame, 12);
            float cover = coverage(d);
            if (cover <= 0.0f)
                continue;
            float inner = -d;  // distance inward from the frame's outer edge
            float bevel = inner < 3.0f ? 0.35f : (inner > frame - 3.0f ? -0.25f : 0.0f);
            Pixel metal = mix(rgb(0x2e3658), rgb(0x161a30), (y - well_top) / float(well_height));
            metal = mix(metal, bevel > 0 ? rgb(0x8a9ad0) : rgb(0x05060c), std::fabs(bevel));
            metal = scaled(metal, 0.85f + 0.3f * fractal_noise(x / 3.0f, y / 40.0f, 2, 21));
            paint_over(pixel_at(image, x, y), metal, cover);
        }
}

// The pit: nearly black, darker towards its walls, with a faint grid of the squares' cells.
static void paint_well_floor(Image &image)
{
    const float cx = well_left + well_width * 0.5f, cy = well_top + well_height * 0.5f;
    for (int y = well_top - 1; y < well_top + well_height + 1; ++y)
        for (int x = well_left - 1; x < well_left + well_width + 1; ++x) {
            float d = rounded_box_distance(x + 0.5f, y + 0.5f, cx, cy, well_width * 0.5f, well_height * 0.5f, 3);
            float cover = coverage(d);
            if (cover <= 0.0f)
                continue;
            float depth = smoothstep(0.0f, 28.0f, -d);
            float fall = (y - well_top) / float(well_height);
            Pixel floor = mix(well_floor, rgb(0x0b0f22), 0.5f * fall + 0.35f * depth);
            floor = scaled(floor, 0.45f + 0.55f * depth);
            int gx = (x - well_left) % 32, gy = (y - well_top) % 32;
            bool grid = gx == 0 || gx == 31 || gy == 0 || gy == 31;
            if (grid && d < -1.0f)
                add_light(floor, rgb(0x1c2850), 0.22f * depth);
            float corner = std::fabs(static_cast<float>(gx) - 15.5f) + std::fabs(static_cast<float>(gy) - 15.5f);
            if (corner > 29.0f && d < -1.0f)
                add_light(floor, rgb(0x3c56a0), 0.18f * depth);
            paint_over(pixel_at(image, x, y), floor, cover);
        }
    // The light strip along the frame's inner edge.
    add_glow(image,
             box_outline(well_left - 1, well_top - 1, well_left + well_width + 1, well_top + well_height + 1, 4, 1.2f),
             1.5f, rgb(0x6ad0ff), 0.8f);
    add_mask_light(image,
                   box_outline(well_left - 1, well_top - 1, well_left + well_width + 1, well_top + well_height + 1,
                               4, 1.0f),
                   0, 0, rgb(0x70c8ff), 0.45f);
}

// A horizontal line that fades out towards both ends.
static void paint_divider(Image &image, int y, int left, int right, Pixel colour, float strength)
{
    for (int x = left; x < right; ++x) {
        float t = (x - left) / float(right - left - 1);
        float fade = std::sin(t * 3.14159265f);
        add_light(pixel_at(image, x, y), colour, strength * fade * fade);
    }
}

// The slot behind one counter value, its line's top at top.
static void paint_value_slot(Image &image, int top)
{
    const int middle = top + slot_middle;
    for (int y = middle - slot_half_height - 1; y <= middle + slot_half_height; ++y)
        for (int x = column_centre - slot_half_width - 1; x <= column_centre + slot_half_width; ++x) {
            float d = rounded_box_distance(x + 0.5f, y + 0.5f, column_centre, middle, slot_half_width,
                                           slot_half_height, 8);
            float depth = (y - middle + slot_half_height) / (2.0f * slot_half_height);
            paint_over(pixel_at(image, x, y), mix(rgb(0x04040c), rgb(0x0c1024), depth), coverage(d) * 0.85f);
            float rim = coverage(std::fabs(d) - 0.5f);
            add_light(pixel_at(image, x, y), rgb(0x4a5aa0), rim * (y > middle ? 0.35f : 0.12f));
        }
}

// The glass panel behind the counters, with recessed slots behind the numbers.
static void paint_counter_panel(Image &image)
{
    const float cx = (panel_left + panel_right) * 0.5f, cy = (panel_top + panel_bottom) * 0.5f;
    const float hw = (panel_right - panel_left) * 0.5f, hh = (panel_bottom - panel_top) * 0.5f;
    const float sheen_left = well_left + well_width;  // a soft sheen on the glass along the well's frame
    add_glow(image, box_outline(panel_left, panel_top, panel_right, panel_bottom, 12, 2), 9.0f, rgb(0x6a3cff), 0.7f);
    for (int y = panel_top - 2; y < image.height; ++y)
        for (int x = panel_left - 2; x < image.width; ++x) {
            float d = rounded_box_distance(x + 0.5f, y + 0.5f, cx, cy, hw, hh, 12);
            float t = (y - panel_top) / float(image.height - panel_top);
            Pixel glass = mix(rgb(0x161a3c), rgb(0x0c0c22), t);
            add_light(glass, rgb(0xffffff), 0.05f * (1.0f - smoothstep(0.0f, 32.0f, x - sheen_left)));
            paint_over(pixel_at(image, x, y), glass, coverage(d) * 0.9f);
        }
    add_mask_light(image, box_outline(panel_left, panel_top, panel_right, panel_bottom, 12, 1.2f), 0, 0,
                   rgb(0x9a8cff), 0.55f);
    for (int top : value_tops)
        paint_value_slot(image, top);
    for (int y : group_gaps)
        paint_divider(image, y, column_centre - 54, column_centre + 54, rgb(0xa090ff), 0.55f);
}

Image make_play_background()
{
    Image image = night_sky(rgb(0x0a0c26), rgb(0x120a26), rgb(0x1a4a78), rgb(0x5a1a6a), 0.38f, 3);
    paint_counter_panel(image);
    paint_well_frame(image);
    paint_well_floor(image);
    return image;
}

// Blends a layer (straight alpha) over the image with the given opacity.
static void composite(Image &image, const Image &layer, float opacity)
{
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        paint_over(image.pixels[i], layer.pixels[i], opacity);
}

struct FallingBlock {
    float x, y, size;
    int level;    // 1 to 8: its two colours
    float depth;  // 0 near, 1 far
};

// 2 x 2 blocks drifting down both sides of the menu, nearer ones larger and brighter. They keep
// to the margins, clear of the pages' texts, whose widest lines are the credits': x 80 to 721 at
// y 220 to 262 and x 59 to 742 at y 320 to 345.
static const FallingBlock menu_blocks[] = {
    {40, 70, 22, 6, 0.9f},   {16, 232, 24, 3, 0.7f},  {30, 400, 34, 1, 0.35f}, {20, 150, 24, 4, 0.5f},
    {70, 520, 20, 7, 0.95f}, {178, 560, 18, 5, 1.0f}, {712, 40, 34, 2, 0.35f}, {754, 214, 18, 8, 0.85f},
    {712, 364, 24, 5, 0.6f}, {730, 450, 30, 1, 0.45f}, {662, 548, 18, 3, 1.0f}, {752, 150, 16, 7, 1.0f},
};

static void paint_menu_blocks(Image &image)
{
    for (const FallingBlock &block : menu_blocks) {
        Image layer = make_image(800, 600, Pixel{0, 0, 0, 0});
        int light = 2 * block.level - 2, dark = light + 1;
        int codes[4] = {light, dark, dark, light};
        for (int i = 0; i < 4; ++i)
            paint_square(layer, codes[i], block.x + (i % 2) * block.size, block.y + (i / 2) * block.size, block.size);
        Mask glow = make_mask(800, 600);
        for (std::size_t i = 0; i < layer.pixels.size(); ++i)
            glow.values[i] = layer.pixels[i].a;
        blur_mask(glow, block.size * 0.5f);
        add_mask_light(image, glow, 0, 0, rgb(0x7a8cff), 0.35f * (1.0f - block.depth * 0.6f));
        composite(image, layer, 1.0f - block.depth * 0.65f);
    }
}

// The title's letters: their size in pixels and their baseline. The title sits between the pages'
// lowest text (the credits' last line, down to y 446) and "version 1.2" (its line from y 525,
// under the title's right half), with its glows kept dim over both.
static constexpr int title_size = 80, title_baseline = 515;

// The title: a cold gradient face with a dark edge, a wide violet glow and a tight bright one.
static void paint_title(Image &image, const std::string &font_path)
{
    const float scale = title_size / 112.0f;  // the glows and the face were drawn for 112-pixel letters
    TextMask title = text_mask(font_path, title_size, "Kolvane", 40);
    int left = 400 - title.mask.width / 2;
    int top = title_baseline - title.baseline;
    Mask wide = title.mask;
    blur_mask(wide, 16.0f * scale);
    add_mask_light(image, wide, left, top, rgb(0x7a40ff), 0.9f);
    Mask tight = title.mask;
    blur_mask(tight, 3.5f * scale);
    add_mask_light(image, tight, left, top, rgb(0x40c8ff), 0.8f);
    Mask edge = title.mask;
    blur_mask(edge, 1.2f);
    paint_mask(image, edge, left, top, rgb(0x05030f), 0.9f);
    const float cap_height = 82 * scale;
    const float cap_top = title.baseline - cap_height;
    for (int y = 0; y < title.mask.height; ++y)
        for (int x = 0; x < title.mask.width; ++x) {
            float t = clamp01((y - cap_top) / cap_height);
            Pixel face = mix(rgb(0xffffff), rgb(0x9ad8ff), smoothstep(0.0f, 0.55f, t));
            face = mix(face, rgb(0x8a5cff), smoothstep(0.55f, 1.0f, t));
            if (std::fabs(y - (cap_top + 38 * scale)) < 1)
                face = mix(face, rgb(0xffffff), 0.35f);
            int ix = left + x, iy = top + y;
            if (ix >= 0 && iy >= 0 && ix < image.width && iy < image.height)
                paint_over(pixel_at(image, ix, iy), face, mask_value(title.mask, x, y));
        }
}

// Darkens a soft vertical band behind the centre column, down to the title, so the pages' text stays readable.
static void calm_centre(Image &image)
{
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            float across = (x - 400.0f) / 230.0f;
            float down = smoothstep(455.0f, 410.0f, static_cast<float>(y));
            Pixel &p = pixel_at(image, x, y);
            p = scaled(p, 1.0f - 0.45f * std::exp(-across * across * across * across) * down);
        }
}

Image make_menu_background(const FontFiles &fonts)
{
    Image image = night_sky(rgb(0x090a24), rgb(0x1a0a30), rgb(0x1a5a8a), rgb(0x6a1a7a), 0.55f, 8);
    paint_menu_blocks(image);
    calm_centre(image);
    paint_title(image, fonts.title);
    return image;
}
