// What every menu page shares within a frame: the click, the items and their hover colours.
#pragma once

#include <string_view>

struct Colour;

// The left button was pressed this frame; an action that consumes it clears it.
extern bool clicked;

// One mouse item of a menu page whose text starts at bobcat36's pen, in the current colour and
// scale: measured there (which records its hover rectangle), drawn in the hover colour when
// the mouse is strictly inside, then the colour goes back to opaque white. Returns whether it
// was clicked this frame; the caller acts and consumes the click where it must.
bool item_at_pen(std::string_view text, const Colour &hover);
// The same item centred on x = 400 at y.
bool centred_item(std::string_view text, float y, const Colour &hover);
