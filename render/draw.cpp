// The drawing state the screens ask for: colour, blend mode and the clip box.
#include "render/draw.h"

#include <GL/gl.h>

void set_colour(const Colour &colour)
{
    glColor4f(colour.r, colour.g, colour.b, colour.a);
}

void set_blend(Blend blend)
{
    glBlendFunc(GL_SRC_ALPHA, blend == Blend::additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

void clip_to(int x, int y, int width, int height)
{
    glScissor(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
}

void clip_off()
{
    glDisable(GL_SCISSOR_TEST);
}
