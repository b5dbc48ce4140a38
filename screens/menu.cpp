// The menu screen and its main page.
#include "screens/menu.h"

#include <SDL.h>

#include "core/files.h"
#include "core/input.h"
#include "core/language.h"
#include "core/state.h"
#include "render/assets.h"
#include "render/draw.h"
#include "render/font.h"
#include "render/sprite.h"
#include "resources/audio.h"
#include "screens/controls_page.h"
#include "screens/game_screen.h"
#include "screens/menu_items.h"
#include "screens/pages.h"
#include "screens/world_table.h"

// At most one event: the quit event, the pointer's position, a left-button press, or a key
// for the controls page or the keyboard focus. Any use of the mouse takes the focus away.
static void take_menu_event()
{
    start_menu_frame();
    SDL_Event event;
    if (!take_event(event))
        return;
    if (take_quit(event))
        return;
    if (event.type == SDL_MOUSEMOTION) {
        mouse_x = event.motion.x;
        mouse_y = event.motion.y;
        forget_focus();
    } else if (event.type == SDL_MOUSEBUTTONDOWN) {
        forget_focus();
        clicked = event.button.button == SDL_BUTTON_LEFT;
    } else if (event.type == SDL_KEYDOWN) {
        if (!take_controls_key(event.key.keysym.sym, taken_pad_input()))
            take_menu_key(event.key.keysym.sym);
    }
}

// A soft pink glow added to the picture, centred on the pointer.
static void draw_pointer_glow()
{
    set_colour(pointer_glow);
    glow_sprite.width = 1024;
    glow_sprite.height = 1024;
    glow_sprite.x = static_cast<float>(mouse_x - 512);
    glow_sprite.y = static_cast<float>(mouse_y - 512);
    set_blend(Blend::additive);
    sprite_draw(glow_sprite, false);
    set_colour(white);
    set_blend(Blend::normal);
}

void menu_screen()
{
    take_menu_event();
    iconify_on_backquote();

    set_blend(Blend::normal);
    set_colour(white);
    sprite_draw(intro_sprite, false);
    draw_pointer_glow();

    // Each page is tested afresh, so a page that goes back to "main" has the main page run in
    // the same frame, and a page opened from "main" shows from the next frame; the controls page
    // goes back to the options page and is opened from it in the same way.
    if (subscreen == "credits")
        credits_page();
    if (subscreen == "controls")
        controls_page();
    if (subscreen == "options")
        options_page();
    if (subscreen == "highscore")
        high_score_page();
    if (subscreen == "main")
        main_page();
    const std::optional<ReplayFile> arrived = take_arrived_game();
    if (arrived)
        watch_replay(*arrived, false);

    set_scale(bobcat36, 0.7f);
    set_colour(translucent_white);
    bobcat36.sheet.x = 440;
    bobcat36.sheet.y = 525;
    draw_text(bobcat36, tr("version 1.2"));
    set_colour(white);
}

void main_page()
{
    set_scale(bobcat36, 1.0f);
    begin_items("main", 6);
    if (centred_item(tr("new game"), 40, item_hover))
        start_game("");
    if (centred_item(tr("tutorial"), 100, item_hover))
        start_game("tutorial");
    if (centred_item(tr("options"), 160, item_hover))
        subscreen = "options";
    if (centred_item(tr("high score"), 220, item_hover))
        subscreen = "highscore";
    if (centred_item(tr("credits"), 280, item_hover))
        subscreen = "credits";
    if (centred_item(tr("exit"), 340, item_hover))
        running = 0;
    if (key_held(SDLK_ESCAPE))
        running = 0;
    if (settings_save_failed)
        draw_save_failure(tr("the options could not be saved"));
    draw_arrived_failure();
    if (subscreen != "main") {
        settings_save_failed = false;
        forget_arrived_failure();
    }
}
