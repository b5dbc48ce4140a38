// Texture loading.
#include "resources/texture.h"

// Leaves the sprite exactly as the caller passed it; neither string is read.
void load_texture(Sprite &, const std::string &, const std::string &) {}
