// The drawing state the screens ask for: colour, blend mode, the clip box and the bound texture.
#pragma once

#include <cstdint>

// A colour: red, green, blue, alpha.
struct Colour {
    float r, g, b, a;
};

constexpr Colour white{1, 1, 1, 1};
constexpr Colour translucent_white{1, 1, 1, 0.7f};

// Normal alpha blending, or additive (the glows and particles add light to the picture).
enum class Blend { normal, additive };

// The colour every later draw is tinted with, until the next call.
void set_colour(const Colour &colour);
void set_blend(Blend blend);
// Clips every later draw to a box in GL window coordinates (origin bottom-left) until
// clip_off.
void clip_to(int x, int y, int width, int height);
void clip_off();
// The texture every later quad is drawn with, until the next call.
void bind_texture(std::uint32_t texture);
