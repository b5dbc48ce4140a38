// The coloured squares, the explosion animation and the small glow and particle images.
#include <algorithm>
#include <cmath>

#include "pictures.h"

const Pixel well_floor = rgb(0x06070f);

static constexpr float pi = 3.14159265f;

// Each level plays with two codes: 2L-2 is light with a dark diamond, 2L-1 is deep with a glowing ring.
static const std::uint32_t square_colours[16] = {
    0xffc93c, 0xb0182c,  // level 1: gold, crimson
    0x74dcff, 0x2236c4,  // level 2: sky blue, royal blue
    0xb8f048, 0x0c7040,  // level 3: lime, emerald
    0xff94da, 0x6426b0,  // level 4: pink, purple
    0xffa040, 0x086a74,  // level 5: orange, deep teal
    0xe4f0ff, 0x7a1446,  // level 6: ice white, wine
    0x70ffc8, 0x8a4a12,  // level 7: mint, bronze
    0xd0b4ff, 0x4a5270,  // level 8: lavender, slate
};

// Light from the top left: how much a surface with this outward slope faces it (-1 to 1).
static float facing_light(float nx, float ny)
{
    float length = std::hypot(nx, ny);
    return length > 0.0f ? -(nx + ny) / (length * std::sqrt(2.0f)) : 0.0f;
}

// Colour of the square at (u, v) in 0..1 across it, given its signed distance to the edge in units of the square.
static Pixel square_surface(int code, float u, float v, float edge_distance, float nx, float ny)
{
    const bool light = code % 2 == 0;
    Pixel base = rgb(square_colours[code]);
    Pixel colour = mix(scaled(base, 1.18f), scaled(base, 0.72f), v);
    // Bevel: the rim turns towards the light at the top left and away at the bottom right.
    float bevel = 1.0f - smoothstep(0.0f, 0.11f, -edge_distance);
    float facing = facing_light(nx, ny) * bevel;
    colour = facing > 0 ? mix(colour, Pixel{1, 1, 1, 1}, facing * 0.55f) : scaled(colour, 1.0f + facing * 0.55f);
    // A soft gloss across the upper half.
    float gloss = std::exp(-std::pow((v - 0.22f) / 0.16f, 2.0f)) * (1.0f - bevel) * 0.22f;
    colour = mix(colour, Pixel{1, 1, 1, 1}, gloss);
    float du = u - 0.5f, dv = v - 0.5f;
    if (light) {
        // A cut diamond, darker than the face, lit on its upper-left facets.
        float diamond = std::fabs(du) + std::fabs(dv);
        float inside = 1.0f - smoothstep(0.17f, 0.20f, diamond);
        float facet = (du + dv < 0) ? 0.85f : 0.42f;
        colour = mix(colour, scaled(base, facet * 0.62f), inside);
        float edge = std::exp(-std::pow((diamond - 0.185f) / 0.025f, 2.0f));
        colour = mix(colour, scaled(base, 0.35f), edge * 0.8f);
    } else {
        // A glowing ring in a lighter tint of the colour.
        float r = std::hypot(du, dv);
        float ring = std::exp(-std::pow((r - 0.2f) / 0.045f, 2.0f));
        float halo = std::exp(-std::pow((r - 0.2f) / 0.12f, 2.0f)) * 0.35f;
        Pixel bright = mix(base, Pixel{1, 1, 1, 1}, 0.55f);
        colour = mix(colour, bright, clamp01(ring + halo));
    }
    return colour;
}

void paint_square(Image &image, int code, float x, float y, float size)
{
    const float half = size * 0.5f;
    const float cx = x + half, cy = y + half;
    for (int py = static_cast<int>(std::floor(y)); py < static_cast<int>(std::ceil(y + size)); ++py)
        for (int px = static_cast<int>(std::floor(x)); px < static_cast<int>(std::ceil(x + size)); ++px) {
            if (px < 0 || py < 0 || px >= image.width || py >= image.height)
                continue;
            float sx = px + 0.5f, sy = py + 0.5f;
            float d = rounded_box_distance(sx, sy, cx, cy, half - size * 0.035f, half - size * 0.035f, size * 0.14f);
            float cover = coverage(d);
            if (cover <= 0.0f)
                continue;
            float nx = rounded_box_distance(sx + 0.5f, sy, cx, cy, half, half, size * 0.14f) -
                       rounded_box_distance(sx - 0.5f, sy, cx, cy, half, half, size * 0.14f);
            float ny = rounded_box_distance(sx, sy + 0.5f, cx, cy, half, half, size * 0.14f) -
                       rounded_box_distance(sx, sy - 0.5f, cx, cy, half, half, size * 0.14f);
            Pixel colour = square_surface(code, (sx - x) / size, (sy - y) / size, d / size, nx, ny);
            // A thin dark outline keeps neighbouring squares of one colour apart.
            colour = scaled(colour, 1.0f - 0.45f * smoothstep(-1.6f, 0.0f, d));
            paint_over(pixel_at(image, px, py), colour, cover);
        }
}

Image make_square_sheet()
{
    Image sheet = make_image(256, 256, well_floor);
    for (int code = 0; code < 16; ++code)
        paint_square(sheet, code, (code % 8) * 32.0f, (code / 8) * 32.0f, 32.0f);
    return sheet;
}

// The block of four squares on the ground, margin pixels from each edge.
static Image make_icon_on(int size, Pixel ground, float margin)
{
    Image icon = make_image(size, size, ground);
    const float square = (size - 2 * margin) / 2;
    for (int place = 0; place < 4; ++place)
        paint_square(icon, (place % 2) ^ (place / 2), margin + (place % 2) * square, margin + (place / 2) * square,
                     square);
    return icon;
}

// The game's icon: a block of four squares of the first level's colours, diagonal pairs alike,
// on a clear ground with a margin of 1/32 of the side.
Image make_icon(int size)
{
    return make_icon_on(size, Pixel{well_floor.r, well_floor.g, well_floor.b, 0}, size / 32.0f);
}

// The installed web app's icon that the phone may cut to a circle or a rounded square: the
// well's floor to every edge, and the block within the middle circle of 4/5 of the side that
// every cut keeps (a square of 0.56 of the side fits in it).
Image make_maskable_icon(int size)
{
    return make_icon_on(size, well_floor, size * 0.22f);
}

// Premultiplied layer painting: adds a colour of the given opacity over what is there.
static void layer_over(Pixel &premultiplied, Pixel colour, float alpha)
{
    alpha = clamp01(alpha);
    premultiplied.r = colour.r * alpha + premultiplied.r * (1 - alpha);
    premultiplied.g = colour.g * alpha + premultiplied.g * (1 - alpha);
    premultiplied.b = colour.b * alpha + premultiplied.b * (1 - alpha);
    premultiplied.a = alpha + premultiplied.a * (1 - alpha);
}

static Pixel unpremultiplied(Pixel p)
{
    if (p.a <= 0.0f)
        return Pixel{1, 0.8f, 0.5f, 0};
    return Pixel{p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

// Fire colour along a cooling scale: 1 white-hot, 0.6 yellow, 0.3 orange, 0 deep red.
static Pixel fire_colour(float heat)
{
    heat = clamp01(heat);
    if (heat > 0.6f)
        return mix(rgb(0xffd860), rgb(0xfffbf0), (heat - 0.6f) / 0.4f);
    if (heat > 0.3f)
        return mix(rgb(0xff7a1c), rgb(0xffd860), (heat - 0.3f) / 0.3f);
    return mix(rgb(0x9a1030), rgb(0xff7a1c), heat / 0.3f);
}

// One explosion frame at time t (0 to 1), pixel offset (dx, dy) from the centre. Opacity follows
// heat, so the cooler, darker colours only ever show faintly and nothing turns muddy.
static Pixel explosion_pixel(float t, float dx, float dy)
{
    float r = std::hypot(dx, dy);
    float angle = std::atan2(dy, dx);
    Pixel p{0, 0, 0, 0};
    // The fireball: a turbulent hot core that swells a little and burns out by mid-animation.
    float core_radius = 7.0f + 15.0f * std::sqrt(t);
    float burn = clamp01(1.0f - t / 0.6f);
    float turbulence = fractal_noise(dx * 0.18f + 40.0f, dy * 0.18f + 40.0f, 3, 11 + static_cast<int>(t * 12));
    float core = std::exp(-std::pow(r / core_radius, 2.0f)) * std::pow(burn, 1.5f) * (0.6f + 0.8f * turbulence);
    layer_over(p, fire_colour(0.45f + 0.55f * burn), core);
    // The shock ring with its halo: white when it leaves, cooling to red as it spreads and fades.
    float ring_radius = 4.0f + 24.0f * (1.0f - std::pow(1.0f - t, 2.5f));
    float width = 1.4f + 2.2f * t;
    float offset = (r - ring_radius) / width;
    float ripple = 0.8f + 0.2f * std::sin(angle * 7.0f + t * 9.0f);
    float fade = std::pow(1.0f - t, 1.2f);
    layer_over(p, fire_colour(0.7f - t * 0.7f), std::exp(-offset * offset / 9.0f) * 0.45f * fade);
    layer_over(p, fire_colour(1.0f - t * 0.9f), std::exp(-offset * offset) * ripple * fade);
    // Sparks: bright streaks flying outward at fixed angles.
    for (int i = 0; i < 16; ++i) {
        float spark_angle = 2.0f * pi * (i + hash_noise(i, 3, 5) * 0.7f) / 16.0f;
        float speed = 0.75f + 0.45f * hash_noise(i, 4, 5);
        float head = std::min(29.0f, 3.0f + 30.0f * speed * (1.0f - std::pow(1.0f - t, 1.8f)));
        float along = dx * std::cos(spark_angle) + dy * std::sin(spark_angle);
        float across = -dx * std::sin(spark_angle) + dy * std::cos(spark_angle);
        float tail = 4.0f + 6.0f * (1.0f - t);
        float body = smoothstep(head - tail, head, along) * (1.0f - smoothstep(head, head + 1.2f, along));
        float spark = body * std::exp(-across * across / 0.9f) * (1.0f - smoothstep(0.5f, 0.9f, t));
        layer_over(p, fire_colour(1.0f - t * 0.8f), spark);
    }
    // The flash: a wide white-hot burst in the first frames.
    float flash_time = clamp01(1.0f - t / 0.2f);
    layer_over(p, fire_colour(1.0f), std::exp(-std::pow(r / 16.0f, 2.0f)) * flash_time * flash_time);
    // Nothing may reach the neighbouring frames.
    float fence = 1.0f - smoothstep(29.0f, 31.5f, r);
    p.r *= fence;
    p.g *= fence;
    p.b *= fence;
    p.a *= fence;
    return unpremultiplied(p);
}

Image make_explosion_sheet()
{
    Image sheet = make_image(512, 512, Pixel{1, 0.8f, 0.5f, 0});
    for (int frame = 0; frame < 31; ++frame) {
        float t = frame / 31.0f;  // the last frame keeps a faint trace of the ring
        int fx = (frame % 8) * 64, fy = (frame / 8) * 64;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                pixel_at(sheet, fx + x, fy + y) = explosion_pixel(t, x + 0.5f - 32.0f, y + 0.5f - 32.0f);
    }
    return sheet;
}

// A white image whose alpha is falloff(r) with r the distance from the centre in radii.
template <typename Falloff>
static Image radial_white(int size, Pixel colour, Falloff falloff)
{
    Image image = make_image(size, size, colour);
    float half = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
            pixel_at(image, x, y).a = clamp01(falloff(std::hypot(dx, dy), dx, dy));
        }
    return image;
}

Image make_glow()
{
    return radial_white(256, Pixel{1, 1, 1, 0}, [](float r, float, float) {
        float edge = 1.0f - smoothstep(0.0f, 1.0f, r);
        return std::exp(-r * r * 3.0f) * edge;
    });
}

Image make_spark()
{
    return radial_white(16, rgb(0xfff0d8, 0), [](float r, float, float) {
        return std::exp(-r * r * 5.0f) * (1.0f - smoothstep(0.75f, 1.0f, r));
    });
}

Image make_star()
{
    return radial_white(16, rgb(0xdde8ff, 0), [](float r, float dx, float dy) {
        float core = std::exp(-r * r * 14.0f);
        float rays = std::exp(-std::fabs(dx) * 9.0f) * std::exp(-dy * dy * 60.0f) +
                     std::exp(-std::fabs(dy) * 9.0f) * std::exp(-dx * dx * 60.0f);
        return (core + rays * 0.55f + std::exp(-r * r * 4.0f) * 0.18f) * (1.0f - smoothstep(0.8f, 1.0f, r));
    });
}
