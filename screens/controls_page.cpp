// The controls page of the menu: the play screen's actions, each with its key and pad input, chosen by the player.
#include "screens/controls_page.h"

#include <string>

#include "core/controls.h"
#include "core/input.h"
#include "core/language.h"
#include "core/state.h"
#include "render/assets.h"
#include "render/draw.h"
#include "render/font.h"
#include "screens/menu_items.h"

static const char *const action_names[action_count] = {
    text_id("move left"), text_id("move right"), text_id("turn counter-clockwise"), text_id("turn clockwise"),
    text_id("drop"), text_id("pause"), text_id("back to the menu")};

// The rows, one per action: the name, then the key's and the pad input's columns.
constexpr float first_row_y = 34;
constexpr float row_step = 34;
constexpr float name_x = 90;
constexpr float key_x = 390;
constexpr float pad_x = 570;
// A row can be pointed at from its name to the end of its pad column.
constexpr float row_width = pad_x + 120 - name_x;

// The action waiting for a key or pad input (action_count for none), the line shown under the
// rows, and whether Escape asked to leave this frame. Cleared by open_controls_page and on leaving.
static Action waiting = action_count;
static std::string message;
static bool leave_asked = false;

// The names of the pad's inputs that are words, as the controls file writes them; "a" and "b" are
// shown as they are. The pad's column is narrower than the keys' (core's shown_key_name): its
// words have a context of their own.
static const char *const pad_words[] = {text_in("pad", "left"), text_in("pad", "right"), text_in("pad", "up"),
                                        text_in("pad", "down"), text_in("pad", "start"), text_in("pad", "back")};

static std::string pad_name(PadInput input)
{
    const std::string word = pad_input_word(input);
    for (const char *pad_word : pad_words)
        if (word == pad_word)
            return fill_text(tr("pad %s"), {tr_in("pad", pad_word)});
    return fill_text(tr("pad %s"), {word});
}

static void forget_page_state()
{
    waiting = action_count;
    message.clear();
    leave_asked = false;
}

void open_controls_page()
{
    subscreen = "controls";
    forget_page_state();
}

static void wait_for_input(Action action)
{
    waiting = action;
    message = fill_text(tr("press a key or a pad button for %s, escape cancels"), {tr(action_names[action])});
}

// Ends the wait and keeps the controls at once: a change is never lost to a game closed on
// this page, and a failed save shows here, where it was made.
static void keep_controls(std::string_view said)
{
    message = said;
    waiting = action_count;
    save_controls(controls);
}

// Says what a binding did: the action's new key or pad input, and what an exchange gave the
// action that had it.
static void bound(Action action, const std::string &name, Action other, const std::string &old_name)
{
    if (other == action_count)
        keep_controls(fill_text(tr("%s is now %s"), {tr(action_names[action]), name}));
    else
        keep_controls(fill_text(tr("swapped: %s takes %s, %s takes %s"),
                                {tr(action_names[action]), name, tr(action_names[other]), old_name}));
}

// A refused key or pad input keeps the wait; the line says why.
static void take_key(Action action, SDLKey key)
{
    if (key == SDLK_BACKQUOTE) {
        message = tr("` hides the game: choose another key");
    } else if (!key_can_be_bound(key)) {
        message = fill_text(tr("%s cannot be chosen: choose another key"), {shown_key_name(key)});
    } else {
        const std::string old_name = shown_key_name(controls.keys[action]);
        bound(action, shown_key_name(key), bind_key(controls, action, key), old_name);
    }
}

static void take_pad_input(Action action, PadInput input)
{
    if (action == action_menu) {
        message = tr("back to the menu keeps the pad's back: press a key");
    } else {
        const std::string old_name = pad_name(controls.pads[action]);
        bound(action, pad_name(input), bind_pad(controls, action, input), old_name);
    }
}

static void cancel_wait()
{
    waiting = action_count;
    message.clear();
}

bool take_controls_key(SDLKey key, PadInput pad)
{
    if (subscreen != "controls")
        return false;
    if (waiting == action_count) {
        leave_asked = leave_asked || key == SDLK_ESCAPE;
        return key == SDLK_ESCAPE;
    }
    // The pad's Back never leaves "back to the menu", so it cancels as Escape does.
    if (pad == pad_back || (pad == pad_none && key == SDLK_ESCAPE))
        cancel_wait();
    else if (pad != pad_none)
        take_pad_input(waiting, pad);
    else
        take_key(waiting, key);
    return true;
}

static void draw_headings()
{
    set_scale(bobcat36, 0.6f);
    set_colour(dim_white);
    draw_at(tr("key"), key_x, 8);
    draw_at(tr("pad"), pad_x, 8);
    set_colour(white);
}

// One action's row; its name is the item that waits for a key. Returns whether it was chosen.
static bool action_row(Action action)
{
    const float y = first_row_y + row_step * action;
    set_scale(bobcat36, 0.7f);
    set_colour(waiting == action ? yellow : dim_white);
    bobcat36.sheet.x = name_x;
    bobcat36.sheet.y = y;
    const bool chosen = item_at_pen(tr(action_names[action]), yellow, row_width);
    if (waiting == action) {
        set_colour(yellow);
        draw_at("...", key_x, y);
        draw_at("...", pad_x, y);
        set_colour(white);
    } else {
        draw_at(shown_key_name(controls.keys[action]), key_x, y);
        draw_at(pad_name(controls.pads[action]), pad_x, y);
    }
    return chosen;
}

// On a touch screen, a row below "back" with the touch choices, each an item that switches it
// and keeps the controls: the scheme, the hand that moves the block, the vibration.
constexpr float touch_row_y = 412;

static bool touch_item(std::string_view text, float x)
{
    bobcat36.sheet.x = x;
    bobcat36.sheet.y = touch_row_y;
    return item_at_pen(text, yellow);
}

static void touch_row()
{
    TouchChoices &touch = controls.touch;
    set_scale(bobcat36, 0.6f);
    set_colour(dim_white);
    bool switched = false;
    if (touch_item(touch.gestures ? tr("gestures") : tr("buttons"), 150)) {
        touch.gestures = !touch.gestures;
        switched = true;
    }
    if (touch_item(touch.left_handed ? tr("left hand moves") : tr("right hand moves"), 310)) {
        touch.left_handed = !touch.left_handed;
        switched = true;
    }
    if (touch_item(touch.vibration_off ? tr("vibration off") : tr("vibration on"), 540)) {
        touch.vibration_off = !touch.vibration_off;
        switched = true;
    }
    set_colour(white);
    if (switched) {
        clicked = false;
        keep_controls(tr("the touch controls are kept"));
    }
}

static void leave_controls()
{
    forget_page_state();
    subscreen = "options";
    controls_save_failed = false;
}

void controls_page()
{
    const bool touch = touch_screen_present();
    begin_items("controls", action_count + (touch ? 5 : 2));
    draw_headings();
    for (int action = 0; action < action_count; ++action) {
        if (action_row(static_cast<Action>(action))) {
            clicked = false;
            wait_for_input(static_cast<Action>(action));
        }
    }
    set_scale(bobcat36, 0.6f);
    draw_centred(bobcat36, message, 400, 278);

    set_scale(bobcat36, 1.0f);
    set_colour(dim_white);
    if (centred_item(tr("defaults"), 318, item_hover)) {
        clicked = false;
        controls = default_controls();
        keep_controls(tr("the default controls are back"));
    }
    set_colour(dim_white);
    set_scale(bobcat36, 1.0f);
    const bool back = centred_item(tr("back"), 370, item_hover);
    if (touch)
        touch_row();
    // A click on no item ends the wait, so the mouse alone can cancel it.
    if (clicked && !back && waiting != action_count)
        cancel_wait();
    if (controls_save_failed)
        draw_save_failure(tr("the controls could not be saved"));
    if (back || leave_asked) {
        clicked = false;
        leave_controls();
    }
}
