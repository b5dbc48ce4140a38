// The asset catalogue: every picture and font the game draws, and the GL drawing state.
#include "render/assets.h"

#include <GL/gl.h>

#include "core/state.h"
#include "render/recorder.h"
#include "render/texture.h"

Sprite back_sprite;
Sprite intro_sprite;
Font font1;
Font bobcat36;
Sprite tiles_sprite;
Sprite glow_sprite;
Sprite particle_sprite;
Sprite particle2_sprite;
Sprite explosion_sprite;

// Alpha blending, back faces culled (every quad faces the viewer), cleared buffers, white.
static void set_drawing_state()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 1);
}

// Shows the sheet's top-left cell of size x size pixels at that size; the screens then
// step through the sheet with sprite_draw_frame.
static void show_first_cell(Sprite &sheet, int size)
{
    sheet.x = 0;
    sheet.y = 0;
    sheet.width = static_cast<float>(size);
    sheet.height = static_cast<float>(size);
    sheet.src_left = 0;
    sheet.src_top = 0;
    sheet.src_right = size;
    sheet.src_bottom = size;
    sprite_update_texcoords(sheet);
}

// The buffers are cleared and the textures made anew, so the next frames are drawn whatever
// was shown before.
void load_assets()
{
    set_drawing_state();
    forget_shown_frames();
    load_texture(back_sprite, media_dir, "back.jpg");
    load_texture(intro_sprite, media_dir, "intro.jpg");
    load_font_metrics(font1, "font1.txt", 12);
    load_font_metrics(bobcat36, "bobcat36.txt", 16);
    load_texture(font1.sheet, media_dir, "font1.png");
    load_texture(bobcat36.sheet, media_dir, "bobcat36.png");
    load_texture(tiles_sprite, media_dir, "klocki.jpg");
    load_texture(glow_sprite, media_dir, "posw.png");
    load_texture(particle_sprite, media_dir, "particle.png");
    load_texture(particle2_sprite, media_dir, "particle2.png");
    show_first_cell(tiles_sprite, 32);
    load_texture(explosion_sprite, media_dir, "wybuch.png");
    show_first_cell(explosion_sprite, 64);
}
