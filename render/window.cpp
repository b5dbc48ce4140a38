// The OpenGL window, the audio device and the fixed GL state under which everything is drawn.
#include "render/window.h"

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include "core/log.h"
#include "render/recorder.h"
#include "resources/audio.h"

WindowState window_state;

static std::uint8_t sdl_app_state()
{
    return SDL_GetAppState();
}

std::uint8_t (*read_app_state)() = sdl_app_state;
int (*iconify_window)() = SDL_WM_IconifyWindow;

static Uint32 video_flags(int fullscreen)
{
    const Uint32 windowed = SDL_HWSURFACE | SDL_OPENGL | SDL_ASYNCBLIT;
    return fullscreen ? windowed | SDL_FULLSCREEN : windowed;
}

// A window uncovered, restored or given back its focus may have lost its pixels, and the
// screens take only one event a frame: the filter sees every event as SDL queues it, notes
// those, and keeps every event in the queue in its order.
static int note_window_events(const SDL_Event *event)
{
    if (event->type == SDL_VIDEOEXPOSE || event->type == SDL_ACTIVEEVENT)
        forget_shown_frames();
    return 1;
}

// Starting SDL's video subsystem drops the event filter, so each window set-up installs it.
static void watch_window_events()
{
    SDL_SetEventFilter(note_window_events);
}

// The failure line ends with SDL's error text and no line end, so the next line of the
// log continues on the same line.
void log_subsystem_start(const char *subsystem, int result)
{
    if (result < 0)
        log_stream << "Unable initialize SDL " << subsystem << "\n" << SDL_GetError();
    else
        log_stream << "SDL " << subsystem << " initialize OK\n";
}

void open_display_and_audio(const std::string &caption, int width, int height, int fullscreen)
{
    window_state.recovery_state = 0;
    window_state.fullscreen = fullscreen;
    window_state.width = width;
    window_state.height = height;

    if (SDL_SetVideoMode(width, height, 0, video_flags(fullscreen)))
        log_stream << "Video initialize OK\n";
    else
        log_stream << "Unable to set video " << width << " " << height << " " << SDL_GetError() << "\n";

    SDL_WM_SetCaption(caption.c_str(), nullptr);

    log_subsystem_start("video", SDL_Init(SDL_INIT_VIDEO));
    log_subsystem_start("audio", SDL_InitSubSystem(SDL_INIT_AUDIO));

    log_stream << "Mix_open_audio " << open_audio_device() << "\n";

    apply_gl_state();
    watch_window_events();
}

void recreate_window(const std::string &caption, int fullscreen)
{
    window_state.recovery_state = 0;
    window_state.fullscreen = fullscreen;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetVideoMode(window_state.width, window_state.height, 0, video_flags(fullscreen));
    SDL_WM_SetCaption(caption.c_str(), nullptr);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    apply_gl_state();
    watch_window_events();
}

void apply_gl_state()
{
    glViewport(0, 0, window_state.width, window_state.height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClearDepth(1.0);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glDepthFunc(GL_ALWAYS);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(window_state.width) / window_state.height, 0.1f, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

int fullscreen_regained()
{
    const std::uint8_t all_focus = SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS | SDL_APPACTIVE;
    if (window_state.fullscreen != 1)
        return 0;
    if (window_state.recovery_state == 0 && read_app_state() == all_focus)
        window_state.recovery_state = 1;
    if (window_state.recovery_state == 1 && read_app_state() != all_focus)
        window_state.recovery_state = 2;
    if (window_state.recovery_state == 2 && read_app_state() == all_focus) {
        window_state.recovery_state = 0;
        return 1;
    }
    return 0;
}
