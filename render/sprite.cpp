// Sprites.
#include "render/sprite.h"

void sprite_reset(Sprite &) {}
void sprite_update_texcoords(Sprite &) {}
void sprite_draw(Sprite &, bool) {}
void sprite_draw_frame(Sprite &, int, bool) {}
