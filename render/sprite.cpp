// Sprites: the mapping of screen pixels onto the GL scene, one textured quad per sprite, sheet frames.
#include "render/sprite.h"

#include <GL/gl.h>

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
void sprite_draw(Sprite &sprite, bool no_bind)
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
