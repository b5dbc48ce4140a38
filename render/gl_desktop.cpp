// The desktop's GL 1.1: its texture uploads, its clamp, its perspective hint, and its answers about
// the drawing state.
#include "render/platform.h"

// The texels are the whole texture's, the padding zeroed by the decoder.
void give_texture_texels(int texture_width, int texture_height, int, int, const unsigned char *rgba)
{
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture_width, texture_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void clamp_texture_edges()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

void read_current_colour(GLfloat colour[4])
{
    glGetFloatv(GL_CURRENT_COLOR, colour);
}

bool gl_reports_blend_function()
{
    return true;
}

void hint_nicest_perspective()
{
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}
