// Where the game's fixed 800 x 600 picture stands in a window of any size.
#include "core/view.h"

#include <cmath>

PictureView picture_view{0, 0, picture_width, picture_height};

PictureView fit_picture(int window_width, int window_height)
{
    if (window_width <= 0 || window_height <= 0)
        return {0, 0, picture_width, picture_height};
    // The side that limits the scale is filled; the other keeps 4:3, rounded to a whole pixel.
    const long long wide = static_cast<long long>(window_width) * picture_height;
    const long long tall = static_cast<long long>(window_height) * picture_width;
    int width = window_width;
    int height = window_height;
    if (wide > tall)
        width = static_cast<int>((tall + picture_height / 2) / picture_height);
    else
        height = static_cast<int>((wide + picture_width / 2) / picture_width);
    return {(window_width - width) / 2, (window_height - height) / 2, width, height};
}

// Floor division keeps a position left of or above the picture negative, so it hits nothing.
static int to_picture(int position, int start, int size, int picture_size)
{
    const long long offset = static_cast<long long>(position) - start;
    return static_cast<int>(std::floor(static_cast<double>(offset) * picture_size / size));
}

void window_to_picture(int &x, int &y)
{
    x = to_picture(x, picture_view.x, picture_view.width, picture_width);
    y = to_picture(y, picture_view.y, picture_view.height, picture_height);
}
