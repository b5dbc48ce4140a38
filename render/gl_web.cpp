// The browser's GL emulation: the texels it is sent, the clamp it takes, no perspective hint, and
// the drawing state it does not answer.
#include "render/platform.h"

#include <emscripten.h>

// WebGL makes a texture given no texels all zero, so only the picture's own texels are sent: the
// upload of the menu's picture, before the first frame, is then less than half as long.
void give_texture_texels(int texture_width, int texture_height, int width, int height, const unsigned char *rgba)
{
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture_width, texture_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// The GL emulation refuses GL_CLAMP; inside the texture both clamp to the edge texel alike.
void clamp_texture_edges()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The GL emulation does not answer the question (WebGL warns on the console at each one); it
// keeps the colour in its own state.
void read_current_colour(GLfloat colour[4])
{
    EM_ASM({ HEAPF32.set(GLImmediate.clientColor, $0 >> 2); }, colour);
}

// Nor does it answer this one: blending then stays on for every draw, which gives the same pixels.
bool gl_reports_blend_function()
{
    return false;
}

// WebGL has no perspective hint.
void hint_nicest_perspective()
{
}
