// Helpers shared by the tests of the window: a GL window, its pixels, and SDL's events.
#include "tests/support/test_support.h"

#include <SDL.h>
#include <GL/gl.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

#include "core/view.h"
#include "render/recorder.h"
#include "render/window.h"
#include "resources/audio.h"

void open_test_window()
{
    static bool opened = false;
    if (!opened) {
        opened = true;
        open_display("Kolvane", 800, 600, 0);
        open_audio();
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glColor4f(1, 1, 1, 1);
}

void clear_test_window()
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0.5f);
    forget_shown_frames();
}

void keep_gl_driver_loaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info *info, std::size_t, void *) {
            if (std::strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

Rgba read_screen_pixel(int x, int y)
{
    std::uint8_t p[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glReadPixels(x, 600 - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

SDL_Event pointer_motion(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Uint16>(picture_view.x + (2 * x + 1) * picture_view.width / (2 * picture_width));
    event.motion.y = static_cast<Uint16>(picture_view.y + (2 * y + 1) * picture_view.height / (2 * picture_height));
    return event;
}

void push_key(Uint8 type, SDLKey key)
{
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}
