// Turning a picture from the graphics pack or "media/" into an OpenGL texture on a sprite.
#include "render/texture.h"

#include <GL/gl.h>

#include <string>
#include <vector>

#include "core/log.h"
#include "render/platform.h"
#include "render/sprite.h"
#include "resources/picture.h"

static int max_texture_side()
{
    GLint max_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    return max_size;
}

// Set by defer_upload_checks and cleared by check_deferred_uploads: whether uploads go without
// reading GL's error flag, and the names of the textures made meanwhile, logged once checked.
static bool upload_checks_deferred = false;
static std::vector<std::string> unchecked_textures;

// Uploads the pixels as a new texture with linear filtering and clamped edges, left bound.
// Returns 0 when GL could not allocate it (unknown while the checks are deferred).
static GLuint upload_texture(const Picture &picture)
{
    while (!upload_checks_deferred && glGetError() != GL_NO_ERROR) {
        // drop errors left by earlier drawing, so the check below sees only this upload
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    give_texture_texels(picture.texture_width, picture.texture_height, picture.width, picture.height,
                        picture.rgba.get());
    if (!upload_checks_deferred && glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        return 0;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    clamp_texture_edges();
    return texture;
}

// Makes the texture and fills the sprite; false (sprite untouched) when the pixels could not
// be had or GL could not allocate the texture.
static bool make_texture(Sprite &sprite, const Picture &picture)
{
    if (!picture.rgba)
        return false;
    const GLuint texture = upload_texture(picture);
    if (texture == 0)
        return false;
    sprite.image_width = picture.width;
    sprite.image_height = picture.height;
    sprite.texture_width = picture.texture_width;
    sprite.texture_height = picture.texture_height;
    sprite.texture = texture;
    note_texture_opacity(texture, picture.opaque);
    sprite_reset(sprite);
    return true;
}

void prime_texture_uploads()
{
    static const unsigned char texels[8 * 8 * 4] = {};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    give_texture_texels(8, 8, 8, 8, texels);
    glDeleteTextures(1, &texture);
    glFlush();
}

// The log names the texture by the name asked for, also when the pack answered with
// another entry.
void load_texture(Sprite &sprite, const std::string &folder, const std::string &name)
{
    const bool made = make_texture(sprite, decode_picture(folder, name, max_texture_side()));
    if (made && upload_checks_deferred)
        unchecked_textures.push_back(name);
    else
        log_stream << "Texture " << name << (made ? " loading ok\n" : " ERROR\n");
}

void defer_upload_checks()
{
    upload_checks_deferred = true;
}

// An error left by the drawing since counts as the uploads': the caller then makes the textures
// again, checked, which costs only the time.
bool check_deferred_uploads()
{
    if (!upload_checks_deferred)
        return true;
    upload_checks_deferred = false;
    const bool made = glGetError() == GL_NO_ERROR;
    if (made) {
        for (const std::string &name : unchecked_textures)
            log_stream << "Texture " << name << " loading ok\n";
    }
    unchecked_textures.clear();
    return made;
}

void delete_texture(Sprite &sprite)
{
    if (sprite.texture != 0)
        glDeleteTextures(1, &sprite.texture);
    sprite.texture = 0;
}
