// Where the game's fixed 800 x 600 picture stands in a window of any size, and the pointer's
// way back from window pixels to the picture's own.
#pragma once

constexpr int picture_width = 800;
constexpr int picture_height = 600;

// The picture's place in the window, in window pixels from the window's top-left corner: scaled
// with its 4:3 shape kept and centred, black bars filling the rest.
struct PictureView {
    int x;
    int y;
    int width;
    int height;
};

// The view of the current window. Starts as the unscaled 800 x 600 window; set by the window
// module whenever it makes a window or the window's size changes.
extern PictureView picture_view;

// The largest 4:3 place that fits a window of the given size, centred. A window with a side of
// 0 or less gives the unscaled picture.
PictureView fit_picture(int window_width, int window_height);

// A pointer position in window pixels, mapped through picture_view to the picture's own pixels.
// A position on a bar maps to a place just outside the picture, so it hits nothing.
void window_to_picture(int &x, int &y);
