// What every menu page shares within a frame: the click, the items, their hover colours and
// the keyboard focus; the save-failure line, any key held, and the way back to the menu.
#include "screens/menu_items.h"

#include <algorithm>
#include <string>

#include "core/input.h"
#include "core/state.h"
#include "render/assets.h"
#include "render/draw.h"
#include "render/font.h"
#include "resources/audio.h"

bool clicked = false;

// The keyboard focus: the page it belongs to and the focused item's place in the page's
// drawing order, -1 for none. Forgotten on leaving the page and when the mouse is used.
static std::string focus_page;
static int focused_item = -1;
// This frame's Up (-1) or Down (1), taken by the first page that draws items.
static int focus_move = 0;
// Whether this frame's click came from Return on the keyboard's focus rather than from the
// mouse or from Return on the item under the mouse.
static bool clicked_by_key = false;
// The place of the next item drawn on the current page.
static int next_item = 0;

static void keep_focus_on(std::string_view page)
{
    if (page != focus_page) {
        focus_page = page;
        focused_item = -1;
    }
}

void start_menu_frame()
{
    clicked = false;
    clicked_by_key = false;
    focus_move = 0;
    keep_focus_on(subscreen);
}

void take_menu_key(SDLKey key)
{
    if (key == SDLK_UP) {
        focus_move = -1;
    } else if (key == SDLK_DOWN) {
        focus_move = 1;
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        // Mended: Return used to act only on the keyboard's focus, so on an item the mouse
        // highlighted, which looks the same, it did nothing. It now clicks what is highlighted.
        clicked = true;
        clicked_by_key = focused_item >= 0;
    }
}

void forget_focus()
{
    focused_item = -1;
}

void begin_items(std::string_view page, int count)
{
    next_item = 0;
    keep_focus_on(page);
    if (focus_move == 0)
        return;
    // Mended: a page without an item (the high scores with no replay) took the focus modulo 0
    // and the program died. Up and Down do nothing there.
    if (count <= 0)
        focused_item = -1;
    else
        focused_item = focused_item < 0 ? 0 : (focused_item + focus_move + count) % count;
    focus_move = 0;
}

// The next item on the page: whether it is highlighted, and whether it was clicked.
static bool take_item(bool hovered, bool &highlighted)
{
    const bool focused = next_item == focused_item;
    next_item += 1;
    highlighted = focused_item >= 0 ? focused : hovered;
    return clicked && (clicked_by_key ? focused : hovered);
}

bool item_at_pen(std::string_view text, const Colour &hover, float least_width)
{
    text_width(bobcat36, text);
    bobcat36.text_w = std::max(bobcat36.text_w, least_width);
    const bool hovered = text_hit(bobcat36, static_cast<float>(mouse_x), static_cast<float>(mouse_y));
    bool highlighted = false;
    const bool hit = take_item(hovered, highlighted);
    if (highlighted)
        set_colour(hover);
    draw_text(bobcat36, text);
    set_colour(white);
    return hit;
}

bool box_item(float left, float top, float right, float bottom, bool &highlighted)
{
    const bool hovered = mouse_x > left && mouse_x < right && mouse_y > top && mouse_y < bottom;
    return take_item(hovered, highlighted);
}

bool centred_item(std::string_view text, float y, const Colour &hover)
{
    centre_pen(bobcat36, text, 400, y);
    return item_at_pen(text, hover);
}

void draw_at(std::string_view text, float x, float y)
{
    bobcat36.sheet.x = x;
    bobcat36.sheet.y = y;
    draw_text(bobcat36, text);
}

void draw_save_failure(std::string_view text)
{
    set_scale(bobcat36, 0.6f);
    set_colour(failure_red);
    draw_centred(bobcat36, text, 400, 562);
    set_colour(white);
}

// Any held key with a code up to 253, or any pad input, held. The page it leaves for does not
// see the key until it has been released (Escape would quit the main page).
bool any_key_held()
{
    return any_key_held_up_to(253);
}

void back_to_menu(const char *page)
{
    enter_menu(page);
    play_menu_music();
}
