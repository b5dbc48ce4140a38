// The tutorial's instruction texts, by the second of the tutorial shown.
#include "game/tutorial.h"

#include <string>
#include <string_view>

#include "core/controls.h"
#include "core/input.h"
#include "core/language.h"
#include "core/state.h"
#include "game/rules.h"
#include "render/assets.h"
#include "render/draw.h"
#include "render/font.h"

static void draw_line(std::string_view text, float y)
{
    draw_centred(bobcat36, text, 400, y);
}

// A sentence naming the keys of one action or two. Mended: the texts named the game's own keys
// whatever the player had bound. With the game's own keys the sentence reads as written (own);
// once a key is another, the sentence with %s (bound) names them as the controls page does.
static std::string keys_sentence(const char *own, const char *bound, Action first, Action second)
{
    if (keys_are_the_games_own({first, second}))
        return std::string(tr(own));
    std::string keys = shown_key_name(action_key(first));
    if (second != first)
        keys = fill_text(tr("%s or %s"), {keys, shown_key_name(action_key(second))});
    return fill_text(tr(bound), {keys});
}

void draw_tutorial_texts()
{
    const int s = game.play_frames / 60;

    set_colour(translucent_white);
    set_scale(bobcat36, 0.7f);
    draw_line(keys_sentence(text_id("tutorial mode. press escape to quit"),
                            text_id("tutorial mode. press %s to quit"), action_menu, action_menu),
              545);
    set_colour(white);

    if (s >= 0 && s <= 7) {
        draw_line(tr("the aim of the game is to remove as many squares as possible"), 10);
        draw_line(keys_sentence(text_id("to move the block you must press left or right cursor key"),
                                text_id("to move the block you must press %s"), action_left, action_right),
                  40);
    }
    if (s >= 9 && s <= 12)
        draw_line(keys_sentence(text_id("to drop the block you must press spacebar"),
                                text_id("to drop the block you must press %s"), action_drop, action_drop),
                  10);
    if (s >= 14 && s <= 19) {
        set_scale(bobcat36, 0.6f);
        draw_line(keys_sentence(text_id("to change the block's structure you must press up or down cursor key"),
                                text_id("to change the block's structure you must press %s"), action_rotate_ccw,
                                action_rotate_cw),
                  10);
    }
    if (s >= 21 && s <= 26) {
        set_scale(bobcat36, 0.6f);
        draw_line(tr("the countdown to the explosion starts when you create a figure"), 10);
        draw_line(tr("that consist of at least 2x2 squares of the same colour"), 40);
    }
    if (s >= 28 && s <= 31)
        draw_line(tr("the squares will explode after the countdown get to zero."), 10);
    if (s >= 33 && s <= 37) {
        draw_line(tr("to get to the next level you must"), 10);
        draw_line(tr("cause specified amount of explosions."), 40);
    }

    set_scale(bobcat36, 1.0f);
    set_colour(white);
}
