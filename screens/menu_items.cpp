// What every menu page shares within a frame: the click, the items and their hover colours.
#include "screens/menu_items.h"

#include "core/state.h"
#include "render/assets.h"
#include "render/draw.h"
#include "render/font.h"

bool clicked = false;

bool item_at_pen(std::string_view text, const Colour &hover)
{
    text_width(bobcat36, text);
    const bool hovered = text_hit(bobcat36, static_cast<float>(mouse_x), static_cast<float>(mouse_y));
    if (hovered)
        set_colour(hover);
    draw_text(bobcat36, text);
    set_colour(white);
    return hovered && clicked;
}

bool centred_item(std::string_view text, float y, const Colour &hover)
{
    centre_pen(bobcat36, text, 400, y);
    return item_at_pen(text, hover);
}
