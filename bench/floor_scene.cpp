// The floors' scene, on the desktop and in the browser: the game's GL state and one
// full-window picture, drawn with the game's sprite code.
#include "bench/floor_scene.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/gl_state.h"
#include "render/platform.h"
#include "render/sprite.h"

static Sprite picture;

void set_floor_gl_state(int width, int height)
{
    glViewport(0, 0, width, height);
    set_fixed_gl_state(800.0 / 600.0);
    set_drawing_state();
}

// Every pixel differs from its neighbours.
void make_floor_picture()
{
    const int size = 1024;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t *p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x + y);
            p[3] = 255;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    clamp_texture_edges();
    picture.image_width = 800;
    picture.image_height = 600;
    picture.texture_width = size;
    picture.texture_height = size;
    picture.texture = texture;
    sprite_reset(picture);
}

void draw_floor_picture()
{
    sprite_draw(picture, false);
}
