// Sprites: textured rectangles placed in screen pixels and drawn as one quad each.
#pragma once

#include <cstdint>

constexpr int screen_width = 800;

struct Sprite {
    std::int32_t image_width;
    std::int32_t image_height;
    float u_left;
    float u_right;
    float v_top;
    float v_bottom;
    std::uint32_t texture;
    float x;
    float y;
    float width;
    float height;
    std::uint8_t flip_x;
    std::uint8_t flip_y;
    std::int32_t src_left;
    std::int32_t src_top;
    std::int32_t src_right;
    std::int32_t src_bottom;
    std::int32_t texture_width;
    std::int32_t texture_height;
    float angle;
};

// The texture loader says which texture names hold pictures without an alpha channel
// (every texel of the picture opaque); a re-created window reuses names, so each load says it again.
void note_texture_opacity(std::uint32_t texture, bool opaque);

void sprite_reset(Sprite &sprite);
void sprite_update_texcoords(Sprite &sprite);
void sprite_draw(Sprite &sprite, bool no_bind);
void sprite_draw_frame(Sprite &sprite, int frame, bool no_bind);
