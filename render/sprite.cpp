// Sprites: the mapping of screen pixels onto the GL scene, one textured quad per sprite, sheet frames.
#include "render/sprite.h"

#include <GL/gl.h>

#include <vector>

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

// Under the usual blend function and an opaque current colour, a source alpha of 1 makes
// the blended pixel the source pixel itself, so blending can be left out.
static bool blending_keeps_source()
{
    if (!glIsEnabled(GL_BLEND))
        return false;
    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    GLfloat colour[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    return source == GL_SRC_ALPHA && destination == GL_ONE_MINUS_SRC_ALPHA && colour[3] == 1;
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
// at quad_depth. The quad is emitted counter-clockwise so that it faces the viewer under
// back-face culling; a negative width or height reverses it and culls it.
static void emit_quad(Sprite &sprite, bool no_bind)
{
    if (!no_bind)
        glBindTexture(GL_TEXTURE_2D, sprite.texture);
    glLoadIdentity();
    const float w = static_cast<float>(screen_width);
    const float gw = 2 * sprite.width / w;
    const float gh = 2 * sprite.height / w;
    glTranslatef(2 * sprite.x / w - 1, 0.75f - 2 * sprite.y / w - gh, 0);
    glRotatef(sprite.angle, 0, 0, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(sprite.u_left, sprite.v_top);
    glVertex3f(0, gh, quad_depth);
    glTexCoord2f(sprite.u_left, sprite.v_bottom);
    glVertex3f(0, 0, quad_depth);
    glTexCoord2f(sprite.u_right, sprite.v_bottom);
    glVertex3f(gw, 0, quad_depth);
    glTexCoord2f(sprite.u_right, sprite.v_top);
    glVertex3f(gw, gh, quad_depth);
    glEnd();
}

// A background picture covering the window is drawn without blending, which gives the same
// pixels (a read-back test compares them) for about a third less work per pixel in a
// software rasteriser. Every other sprite is drawn under the state its caller set.
void sprite_draw(Sprite &sprite, bool no_bind)
{
    if (!opaque_picture_covers_window(sprite) || !blending_keeps_source()) {
        emit_quad(sprite, no_bind);
        return;
    }
    glDisable(GL_BLEND);
    emit_quad(sprite, no_bind);
    glEnable(GL_BLEND);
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
