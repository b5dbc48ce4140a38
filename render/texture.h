// Turning a picture from the graphics pack or "media/" into an OpenGL texture on a sprite.
#pragma once

#include <string>

struct Sprite;

void load_texture(Sprite &sprite, const std::string &folder, const std::string &name);
// Makes and deletes a texture of a few texels and hands GL all it has been asked so far, so that
// it readies its uploads and does that work while the next picture decodes: a browser's GPU
// takes long over its first upload, and WebGL otherwise holds the commands back until the
// upload's check waits for them.
void prime_texture_uploads();
// Deletes the sprite's texture, made in the GL context still current, and leaves it with none.
void delete_texture(Sprite &sprite);
