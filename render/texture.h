// Turning a picture from the graphics pack or "media/" into an OpenGL texture on a sprite.
#pragma once

#include <string>

struct Sprite;

void load_texture(Sprite &sprite, const std::string &folder, const std::string &name);
