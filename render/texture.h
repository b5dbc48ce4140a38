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
// From here to check_deferred_uploads, textures are made without reading GL's error flag at
// each upload, and their log lines wait for the check. A browser's GL answers the flag only once
// its GPU has done everything asked before: at start-up that is the first upload's long
// preparation, which the page would otherwise wait for before its first frame.
void defer_upload_checks();
// Reads GL's error flag once for the textures made since defer_upload_checks and logs them as
// made; false (nothing logged) when it holds an error, the textures then of no known state. True
// at once, the flag not read, when no check is owed.
bool check_deferred_uploads();
