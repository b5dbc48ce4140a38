// The asset catalogue.
#include "resources/assets.h"

// Holds the shared sprites and fonts as globals; each sprite starts zeroed, with texture 0.
Sprite back_sprite;
Sprite intro_sprite;
Font font1;
Font bobcat36;
Sprite tiles_sprite;
Sprite glow_sprite;
Sprite particle_sprite;
Sprite particle2_sprite;
Sprite explosion_sprite;

void load_assets() {}
