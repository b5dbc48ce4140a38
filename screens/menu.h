// The menu screen, its main page and the state the menu pages share within a frame.
#pragma once

#include <string>
#include <string_view>

struct Font;

// Position of the last mouse-motion event; written by the menus and the play screen.
extern int mouse_x;
extern int mouse_y;

// The left button was pressed this frame; an action that consumes it clears it.
extern bool clicked;

// A GL colour: red, green, blue, alpha.
struct Colour {
    float r, g, b, a;
};

void set_colour(const Colour &colour);

// One mouse item of a menu page whose text starts at bobcat36's pen, in the current colour and
// scale: measured there (which records its hover rectangle), drawn in the hover colour when
// the mouse is strictly inside, then the colour goes back to opaque white. Returns whether it
// was clicked this frame; the caller acts and consumes the click where it must.
bool item_at_pen(std::string_view text, const Colour &hover);
// The same item centred on x = 400 at y.
bool centred_item(std::string_view text, float y, const Colour &hover);
// A line of text centred on centre_x at y, in the font's current colour and scale; the screens
// centre on 400, the play screen's counters on 732.
void draw_centred(Font &font, std::string_view text, int centre_x, float y);

// Starts a game as the main page's items do: cursor hidden, a new game in the given mode,
// the game music from the start.
void start_game(const char *mode);

void menu_screen();
void main_page();
