// The platform's edge of the window and GL: the video mode, the icon, the event filter, iconify, what its GL takes.
#pragma once

#include <SDL.h>
#include <GL/gl.h>

// A window (or the whole screen) of the size, drawn with OpenGL; null when it cannot be made.
SDL_Surface *set_video_mode(int width, int height, int fullscreen);
// Gives the window the game's icon, where the window system shows one.
void give_window_icon();
// Has the filter see every event as SDL queues it.
void filter_window_events(int (*filter)(const SDL_Event *event));
// Minimises the window where the platform can; 0 when it cannot.
int iconify_platform_window();
// Gives the bound texture of texture_width x texture_height its texels, a picture's of width x
// height at its top-left and zero elsewhere: rgba as the platform's picture decoder laid them out
// (resources/picture.h).
void give_texture_texels(int texture_width, int texture_height, int width, int height, const unsigned char *rgba);
// The bound texture's edges clamped, so that a sprite's edge never samples the far side.
void clamp_texture_edges();
// GL's current colour, red, green, blue and alpha.
void read_current_colour(GLfloat colour[4]);
// Whether GL answers what its blend function is.
bool gl_reports_blend_function();
// Asks GL for its nicest perspective correction, where it takes the hint.
void hint_nicest_perspective();
