// Turning a picture from the graphics pack or "media/" into an OpenGL texture on a sprite.
#pragma once

#include <string>

struct Sprite;

void load_texture(Sprite &sprite, const std::string &folder, const std::string &name);
// Makes and deletes a texture of a few texels, so that GL readies its uploads while the next
// picture decodes: a browser's GPU takes long over its first upload.
void prime_texture_uploads();
