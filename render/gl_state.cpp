// The fixed GL state everything is drawn under: the window's, the assets' and the benchmarks' floor alike.
#include "render/gl_state.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "render/platform.h"

void set_fixed_gl_state(double aspect)
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClearDepth(1.0);
    hint_nicest_perspective();
    glDepthFunc(GL_ALWAYS);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, aspect, 0.1f, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void set_drawing_state()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 1);
}
