// Sprites: the mapping of screen pixels onto the GL scene, one textured quad per sprite, sheet frames.
#include "render/sprite.h"

#include <vector>

#include "render/draw.h"
#include "render/recorder.h"

constexpr int screen_height = 600;

// Indexed by texture name: 1 for a picture without an alpha channel.
static std::vector<std::uint8_t> opaque_textures;

void note_texture_opacity(std::uint32_t texture, bool opaque)
{
    if (texture >= opaque_textures.size())
        opaque_textures.resize(texture + 1, 0);
    opaque_textures[texture] = opaque ? 1 : 0;
}

// An opaque picture of the window's size drawn unscaled over the whole window: every pixel
// samples texels of the picture alone, all with alpha 1.
static bool opaque_picture_covers_window(const Sprite &sprite)
{
    return sprite.texture < opaque_textures.size() && opaque_textures[sprite.texture] == 1
        && sprite.image_width == screen_width && sprite.image_height == screen_height
        && sprite.x == 0 && sprite.y == 0 && sprite.width == screen_width && sprite.height == screen_height
        && sprite.angle == 0 && sprite.u_left == 0 && sprite.v_top == 0
        && sprite.u_right == static_cast<float>(screen_width) / sprite.texture_width
        && sprite.v_bottom == static_cast<float>(screen_height) / sprite.texture_height;
}

void sprite_reset(Sprite &sprite)
{
    sprite.x = 0;
    sprite.y = 0;
    sprite.angle = 0;
    sprite.flip_x = 0;
    sprite.flip_y = 0;
    sprite.src_left = 0;
    sprite.src_top = 0;
    sprite.src_right = sprite.image_width;
    sprite.src_bottom = sprite.image_height;
    sprite.width = static_cast<float>(sprite.image_width);
    sprite.height = static_cast<float>(sprite.image_height);
    sprite_update_texcoords(sprite);
}

// Only the value 1 flips; any other value of a flip byte shows the rectangle as it is.
void sprite_update_texcoords(Sprite &sprite)
{
    const float left = static_cast<float>(sprite.src_left) / sprite.texture_width;
    const float right = static_cast<float>(sprite.src_right) / sprite.texture_width;
    const float top = static_cast<float>(sprite.src_top) / sprite.texture_height;
    const float bottom = static_cast<float>(sprite.src_bottom) / sprite.texture_height;
    sprite.u_left = sprite.flip_x == 1 ? right : left;
    sprite.u_right = sprite.flip_x == 1 ? left : right;
    sprite.v_top = sprite.flip_y == 1 ? bottom : top;
    sprite.v_bottom = sprite.flip_y == 1 ? top : bottom;
}

// One screen pixel is 2 / screen_width GL units on both axes, and the top edge of the
// screen is at y = 0.75 (600 / 800), so the 800 x 600 window spans x -1..1, y -0.75..0.75
// at quad_depth.
static QuadRecord quad_of(const Sprite &sprite)
{
    const float w = static_cast<float>(screen_width);
    const float gw = 2 * sprite.width / w;
    const float gh = 2 * sprite.height / w;
    return QuadRecord{2 * sprite.x / w - 1, 0.75f - 2 * sprite.y / w - gh, gw, gh, sprite.angle,
                      sprite.u_left, sprite.u_right, sprite.v_top, sprite.v_bottom};
}

// A background picture covering the window is marked, so that it is drawn without blending
// where blending would leave its pixels as they are. Every other sprite is drawn under the
// state its caller set.
void sprite_draw(Sprite &sprite, bool no_bind)
{
    if (!no_bind)
        bind_texture(sprite.texture);
    DrawRecord draw{};
    draw.kind = RecordKind::quad;
    draw.opaque_cover = opaque_picture_covers_window(sprite) ? 1 : 0;
    draw.quad = quad_of(sprite);
    record(draw);
}

// The source rectangle's size is the frame size. Frames run left to right, then down.
void sprite_draw_frame(Sprite &sprite, int frame, bool no_bind)
{
    const int frame_width = sprite.src_right - sprite.src_left;
    const int frame_height = sprite.src_bottom - sprite.src_top;
    // Mended: a zero-width source rectangle would divide by zero below; such a frame
    // shows nothing, so nothing is drawn.
    if (frame_width == 0)
        return;
    int columns = sprite.texture_width / frame_width;
    if (columns == 0)
        columns = 1;
    // Deliberate: the rows of the sheet are counted with the frame width, not its height,
    // and the row is frame / per_column; the game's sheets are laid out for exactly this.
    int per_column = sprite.texture_height / frame_width;
    if (per_column == 0)
        per_column = 1;
    const int column = frame % columns;
    const int row = frame / per_column;
    sprite.src_left = column * frame_width;
    sprite.src_right = sprite.src_left + frame_width;
    sprite.src_top = row * frame_height;
    sprite.src_bottom = sprite.src_top + frame_height;
    sprite_update_texcoords(sprite);
    sprite_draw(sprite, no_bind);
}
