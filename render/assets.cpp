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

// A picture of the catalogue: its sprite, its file, the side of the sheet's cells the screens
// step through (0 for a whole picture), and whether the menu shows it.
struct CataloguePicture {
    Sprite *sprite;
    const char *name;
    int cell_size;
    bool on_menu;
};

// In the order they are loaded, and logged.
static const CataloguePicture catalogue_pictures[] = {
    {&back_sprite, "back.jpg", 0, false},          {&intro_sprite, "intro.jpg", 0, true},
    {&font1.sheet, "font1.png", 0, false},         {&bobcat36.sheet, "bobcat36.png", 0, true},
    {&tiles_sprite, "klocki.jpg", 32, false},      {&glow_sprite, "posw.png", 0, true},
    {&particle_sprite, "particle.png", 0, false},  {&particle2_sprite, "particle2.png", 0, false},
    {&explosion_sprite, "wybuch.png", 64, false},
};

static void load_catalogue_picture(const CataloguePicture &picture)
{
    load_texture(*picture.sprite, media_dir, picture.name);
    if (picture.cell_size > 0)
        show_first_cell(*picture.sprite, picture.cell_size);
}

// The buffers are cleared and the font metrics read, before any picture.
static void prepare_catalogue()
{
    set_drawing_state();
    forget_shown_frames();
    load_font_metrics(font1, "font1.txt", 12);
    load_font_metrics(bobcat36, "bobcat36.txt", 16);
}

// The textures are made anew, so the next frames are drawn whatever was shown before.
void load_assets()
{
    prepare_catalogue();
    for (const CataloguePicture &picture : catalogue_pictures)
        load_catalogue_picture(picture);
}

void load_menu_assets()
{
    prepare_catalogue();
    for (const CataloguePicture &picture : catalogue_pictures) {
        if (picture.on_menu)
            load_catalogue_picture(picture);
    }
}

void load_assets_not_on_menu()
{
    for (const CataloguePicture &picture : catalogue_pictures) {
        if (!picture.on_menu && picture.sprite->texture == 0)
            load_catalogue_picture(picture);
    }
}
