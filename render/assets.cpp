// The asset catalogue: every picture and font the game draws, and the GL drawing state.
#include "render/assets.h"

#include "core/language.h"
#include "core/state.h"
#include "render/gl_state.h"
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

// An entry of the catalogue: a picture (its sprite, its file, the side of the sheet's cells the
// screens step through, 0 for a whole picture) or a font's metrics (its font, its file, the
// width of its space); and whether the menu shows it (the metrics are read with the menu's).
struct CatalogueEntry {
    Sprite *sprite;
    Font *metrics_of;
    const char *name;
    int cell_size_or_space;
    bool on_menu;
};

// In the order they are loaded, and logged.
static const CatalogueEntry catalogue[] = {
    {&back_sprite, nullptr, "back.jpg", 0, false},
    {&intro_sprite, nullptr, "intro.jpg", 0, true},
    {nullptr, &font1, "font1.txt", 12, true},
    {nullptr, &bobcat36, "bobcat36.txt", 16, true},
    {&font1.sheet, nullptr, "font1.png", 0, false},
    {&bobcat36.sheet, nullptr, "bobcat36.png", 0, true},
    {&tiles_sprite, nullptr, "klocki.jpg", 32, false},
    {&glow_sprite, nullptr, "posw.png", 0, true},
    {&particle_sprite, nullptr, "particle.png", 0, false},
    {&particle2_sprite, nullptr, "particle2.png", 0, false},
    {&explosion_sprite, nullptr, "wybuch.png", 64, false},
};

// A sheet's cell is set up after its load, which resets the sprite to the whole picture.
static void load_catalogue_entry(const CatalogueEntry &entry)
{
    if (entry.metrics_of) {
        load_font_metrics(*entry.metrics_of, entry.name, entry.cell_size_or_space);
        return;
    }
    load_texture(*entry.sprite, media_dir, entry.name);
    if (entry.cell_size_or_space > 0)
        show_first_cell(*entry.sprite, entry.cell_size_or_space);
}

// The entries the choice takes, in the catalogue's order.
static void load_catalogue_entries(bool (*wanted)(const CatalogueEntry &entry))
{
    for (const CatalogueEntry &entry : catalogue) {
        if (wanted(entry))
            load_catalogue_entry(entry);
    }
}

// The shown language's glyphs of bobcat36, which draws every text (font1 draws only the play
// screen's numbers): "bobcat36-de.txt" and its sheet "bobcat36-de.png" for German. English has
// none, and a language whose files are missing or damaged shows only the English glyphs.
static void load_fonts_language()
{
    drop_extra_glyphs(bobcat36);
    bobcat36.extra_sheet.texture = 0;
    if (language == 0)
        return;
    const std::string name = std::string("bobcat36-") + languages[language].code;
    load_extra_glyphs(bobcat36, name + ".txt");
    load_texture(bobcat36.extra_sheet, media_dir, name + ".png");
    if (bobcat36.extra_sheet.texture == 0)
        drop_extra_glyphs(bobcat36);
}

void change_language_glyphs()
{
    delete_texture(bobcat36.extra_sheet);
    load_fonts_language();
}

// The textures are made anew, so the next frames are drawn whatever was shown before. A check
// that load_menu_assets still owes is made first (a window re-created before the first frame),
// its textures' state then known before they are replaced.
void load_assets()
{
    check_deferred_uploads();
    set_drawing_state();
    forget_shown_frames();
    load_catalogue_entries([](const CatalogueEntry &) { return true; });
    load_fonts_language();
}

static void load_menu_entries()
{
    load_catalogue_entries([](const CatalogueEntry &entry) { return entry.on_menu; });
    load_fonts_language();
}

void load_menu_assets()
{
    set_drawing_state();
    forget_shown_frames();
    prime_texture_uploads();
    defer_upload_checks();
    load_menu_entries();
}

// The menu's textures are deleted and made again, each checked, when the one check of their
// uploads finds an error: a texture GL could not make is then left out, as at any load.
void check_menu_assets()
{
    if (check_deferred_uploads())
        return;
    for (const CatalogueEntry &entry : catalogue) {
        if (entry.on_menu && entry.sprite)
            delete_texture(*entry.sprite);
    }
    delete_texture(bobcat36.extra_sheet);
    forget_shown_frames();
    load_menu_entries();
}

void load_assets_not_on_menu()
{
    load_catalogue_entries([](const CatalogueEntry &entry) { return !entry.on_menu && entry.sprite->texture == 0; });
}
