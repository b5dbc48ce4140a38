// What every menu page shares within a frame: the click, the items, their hover colours and
// the keyboard focus; the save-failure line, any key held, and the way back to the menu.
#pragma once

#include <SDL.h>

#include <string_view>

struct Colour;

// The left button was pressed this frame, or Return acted on the focused item; an action that
// consumes it clears it.
extern bool clicked;

// Starts a menu frame: no click and no focus move yet; a focus kept for another page than
// the one about to run is forgotten.
void start_menu_frame();
// A key pressed in the menus: Up and Down move the focus on the page drawn this frame (one
// item per press, no repeat); Return or the keypad's Enter clicks the highlighted item: the
// focused one, or without a focus the one under the mouse.
void take_menu_key(SDLKey key);
// The mouse was used, a game starts: no item has the focus until the next Up or Down.
void forget_focus();
// Starts drawing a page of count items: a focus kept for another page is forgotten, then this
// frame's Up or Down moves it, wrapping at both ends; the first one on a page shows it on the
// page's first item. A page of no item has no focus.
void begin_items(std::string_view page, int count);

// One item of a menu page whose text starts at bobcat36's pen, in the current colour and
// scale: measured there (which records its hover rectangle) and drawn, then the colour goes
// back to opaque white. It is drawn in the hover colour when it has the keyboard focus, or,
// while no item has it, when the mouse is strictly inside. Returns whether it was clicked this
// frame (by the mouse while hovered, by Return while highlighted); the caller acts and consumes
// the click where it must. Its hover rectangle is at least least_width wide: a row whose text is
// short can be pointed at anywhere along it.
bool item_at_pen(std::string_view text, const Colour &hover, float least_width = 0);
// The same item centred on x = 400 at y.
bool centred_item(std::string_view text, float y, const Colour &hover);
// An item that is a box of the picture rather than a text, drawn by the caller: whether it is
// highlighted (as an item's text would be) and whether it was clicked this frame.
bool box_item(float left, float top, float right, float bottom, bool &highlighted);

// A text of bobcat36 from the pen placed at (x, y), in the current colour and scale.
void draw_at(std::string_view text, float x, float y);

// One small line telling the player that a save failed, centred at the foot of the menu, below
// everything else the main page and the high-score page draw (and the picture's title).
void draw_save_failure(std::string_view text);
// Whether any key with a code 0..253, or any pad input, is held.
bool any_key_held();
// Back to the menu's page from a game, a replay or the game's end: the state strings, and the
// menu's music from its start.
void back_to_menu(const char *page);
