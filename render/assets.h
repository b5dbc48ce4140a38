// The asset catalogue: every picture and font the game draws, and the GL drawing state.
#pragma once

#include "render/font.h"
#include "render/sprite.h"

// Loaded by load_assets at start-up and again after every window re-creation (in the browser,
// by load_menu_assets and load_assets_not_on_menu at start-up); bobcat36's glyphs of the shown
// language with their metrics, and again by change_language_glyphs.
extern Sprite back_sprite;
extern Sprite intro_sprite;
extern Font font1;
extern Font bobcat36;
extern Sprite tiles_sprite;
extern Sprite glow_sprite;
extern Sprite particle_sprite;
extern Sprite particle2_sprite;
extern Sprite explosion_sprite;

// Every picture and font, in the catalogue's order.
void load_assets();
// What the first menu frame shows: the fonts' metrics, the menu's picture, the pointer's glow
// and the menu's font; the other pictures keep the textures they had. Their uploads are checked
// later, by check_menu_assets once the first frame is drawn (render/texture.h says why).
void load_menu_assets();
// Checks the uploads of load_menu_assets: when one failed, the menu's textures are made again,
// each checked.
void check_menu_assets();
// The pictures the menu does not show and that have no texture yet (none made, or none loaded).
void load_assets_not_on_menu();
// Replaces bobcat36's glyphs of the language shown before by those of the language shown now
// (none for English), deleting the old ones' textures: called after set_language.
void change_language_glyphs();
