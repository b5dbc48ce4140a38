// The game's pictures, each painted from code: sheets, glows and the two backgrounds.
#pragma once

#include <string>

#include "canvas.h"

// The well's floor colour, also the ground of the square sheet around each square's rounded corners.
extern const Pixel well_floor;

// The square of colour code 0 to 15 at (x, y), size pixels wide, painted over the image.
void paint_square(Image &image, int code, float x, float y, float size);

Image make_square_sheet();     // klocki: 16 squares of 32 x 32, 8 per row
Image make_explosion_sheet();  // wybuch: 31 frames of 64 x 64, 8 per row
Image make_glow();             // posw: a soft round glow
Image make_spark();            // particle: a hot soft dot
Image make_star();             // particle2: a small twinkling star
Image make_icon(int size);     // the desktop icon, size x size
Image make_maskable_icon(int size);  // the web app's icon for a cut to any shape, size x size

struct FontFiles {
    std::string title;  // the big title on the menu background
};
Image make_play_background();
Image make_menu_background(const FontFiles &fonts);
