// The asset catalogue: every picture and font the game draws, and the GL drawing state.
#pragma once

#include "render/font.h"
#include "render/sprite.h"

// Loaded by load_assets at start-up and again after every window re-creation.
extern Sprite back_sprite;
extern Sprite intro_sprite;
extern Font font1;
extern Font bobcat36;
extern Sprite tiles_sprite;
extern Sprite glow_sprite;
extern Sprite particle_sprite;
extern Sprite particle2_sprite;
extern Sprite explosion_sprite;

void load_assets();
