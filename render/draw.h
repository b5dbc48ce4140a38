// The drawing state the screens ask for: colour, blend mode, the clip box and the bound texture.
#pragma once

#include <cstdint>

#include "render/palette.h"

// The colour every later draw is tinted with, until the next call.
void set_colour(const Colour &colour);
void set_blend(Blend blend);
// Clips every later draw to a box in GL window coordinates (origin bottom-left) until
// clip_off.
void clip_to(int x, int y, int width, int height);
void clip_off();
// The texture every later quad is drawn with, until the next call.
void bind_texture(std::uint32_t texture);
