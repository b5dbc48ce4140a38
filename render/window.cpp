// The OpenGL window and the fixed GL state under which everything is drawn.
#include "render/window.h"

#include <SDL.h>
#include <GL/gl.h>

#include <atomic>
#include <cstdlib>

#include "core/log.h"
#include "core/view.h"
#include "render/gl_state.h"
#include "render/platform.h"
#include "render/recorder.h"
#include "resources/audio.h"

WindowState window_state;

static std::uint8_t sdl_app_state()
{
    return SDL_GetAppState();
}

std::uint8_t (*read_app_state)() = sdl_app_state;
int (*iconify_window)() = iconify_platform_window;

// The size a window manager last asked the window to take, the width in the high 16 bits; 0
// while none waits. Written by the event filter, taken by resize_window.
static std::atomic<std::uint32_t> asked_size{0};

// A window uncovered, restored or given back its focus may have lost its pixels, and the
// screens take only one event a frame: the filter sees every event as SDL queues it, notes
// those and the size asked of the window, and keeps every event in the queue in its order.
static int note_window_events(const SDL_Event *event)
{
    if (event->type == SDL_VIDEOEXPOSE || event->type == SDL_ACTIVEEVENT)
        forget_shown_frames();
    if (event->type == SDL_VIDEORESIZE && event->resize.w > 0 && event->resize.h > 0
        && event->resize.w < 65536 && event->resize.h < 65536)
        asked_size = static_cast<std::uint32_t>(event->resize.w) << 16 | static_cast<std::uint32_t>(event->resize.h);
    return 1;
}

// What the player's own environment says wins: the window's class, which docks and task bars
// match with the desktop entry, and whether the SDL 1.2 interface on SDL2 minimises a full-screen
// window that loses the focus (by default it does, and the game stays a black screen until the
// window manager activates it again).
static void set_video_defaults()
{
    setenv("SDL_VIDEO_X11_WMCLASS", "kolvane", 0);
    setenv("SDL_VIDEO_MINIMIZE_ON_FOCUS_LOSS", "0", 0);
}

// Mended: the window used to be made before SDL's video was started, and the event filter
// installed after it. Installing a filter empties SDL's queue, so the motion queued for a new
// window under a resting pointer was lost (nothing highlighted, a click went to the corner);
// and the SDL 1.2 interface on SDL2 settles its scaling when video starts, so a game started in
// full screen was drawn unscaled in a corner. Video is now started, the desktop's size read, the
// icon given and the filter installed (starting video drops it) before each window is made.
static void start_video()
{
    set_video_defaults();
    window_state.desktop = designed_window_size;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        const SDL_VideoInfo *info = SDL_GetVideoInfo();
        if (info && info->current_w > 0 && info->current_h > 0)
            window_state.desktop = WindowSize{info->current_w, info->current_h};
        give_window_icon();  // SDL 1.2 has no video device to give it to while video is not started
    }
    filter_window_events(note_window_events);
}

// Full screen takes the desktop's own size, so the monitor's mode is never switched; a window
// takes the size the player gave it. The picture is placed in whatever size SDL made.
static SDL_Surface *make_window(int fullscreen)
{
    const WindowSize size = fullscreen ? window_state.desktop : window_state.window;
    asked_size = 0;
    SDL_Surface *surface = set_video_mode(size.width, size.height, fullscreen);
    window_state.shown = surface ? WindowSize{surface->w, surface->h} : size;
    picture_view = fit_picture(window_state.shown.width, window_state.shown.height);
    place_picture(window_state.shown.width, window_state.shown.height);
    return surface;
}

// The failure line ends with SDL's error text and no line end, so the next line of the
// log continues on the same line.
void open_display(const std::string &caption, int width, int height, int fullscreen)
{
    window_state.recovery_state = 0;
    window_state.fullscreen = fullscreen;
    window_state.width = width;
    window_state.height = height;
    window_state.window = read_window_size(window_size_path());

    start_video();
    if (make_window(fullscreen))
        log_stream << "Video initialize OK\n";
    else
        log_stream << "Unable to set video " << window_state.shown.width << " " << window_state.shown.height << " "
                   << SDL_GetError() << "\n";

    SDL_WM_SetCaption(caption.c_str(), nullptr);

    log_subsystem_start("video", SDL_Init(SDL_INIT_VIDEO));
    apply_gl_state();
}

void recreate_window(const std::string &caption, int fullscreen)
{
    window_state.recovery_state = 0;
    window_state.fullscreen = fullscreen;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    start_video();
    make_window(fullscreen);
    SDL_WM_SetCaption(caption.c_str(), nullptr);
    apply_gl_state();
}

void apply_gl_state()
{
    view_picture();
    set_fixed_gl_state(static_cast<double>(window_state.width) / window_state.height);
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

// Mended: a full-screen game that lost the focus to another window went on playing, since both
// libraries keep the pointer inside a full-screen window, so its mouse focus never goes.
bool focus_lost()
{
    const std::uint8_t state = read_app_state();
    if (window_state.fullscreen == 1)
        return (state & SDL_APPACTIVE) != 0 && (state & SDL_APPINPUTFOCUS) == 0;
    return state == SDL_APPACTIVE;
}

// Frames a new size stands before it is kept, so dragging a window's edge does not write the
// file at every step.
constexpr int frames_before_keeping_size = 30;
static int keep_size_in = 0;

static void keep_settled_size()
{
    if (keep_size_in > 0 && --keep_size_in == 0)
        save_window_size(window_size_path(), window_state.window);
}

static GLuint bound_texture()
{
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    return static_cast<GLuint>(texture);
}

// A new size is a new video mode of the same kind. Whether the GL context and its textures
// survive that is the library's affair: a new context binds no texture, the old one still binds
// the last frame's.
bool resize_window()
{
    keep_settled_size();
    const std::uint32_t asked = asked_size.exchange(0);
    if (asked == 0 || window_state.fullscreen == 1)
        return false;
    const WindowSize size{static_cast<int>(asked >> 16), static_cast<int>(asked & 0xffff)};
    if (size.width == window_state.shown.width && size.height == window_state.shown.height)
        return false;
    window_state.window = size;
    keep_size_in = frames_before_keeping_size;
    const GLuint texture = bound_texture();
    make_window(0);
    const bool kept = texture != 0 && bound_texture() == texture && glIsTexture(texture);
    if (kept)
        view_picture();
    else
        apply_gl_state();
    return !kept;
}
