// The scripted tutorial: instruction texts and the moves played for the player.
#include "game/tutorial.h"

#include <string>
#include <string_view>

#include "core/controls.h"
#include "core/input.h"
#include "core/state.h"
#include "game/rules.h"
#include "render/assets.h"
#include "render/draw.h"
#include "render/font.h"
#include "resources/audio.h"

// The play_frames value whose script has run. Paused frames repeat that value, since
// play_frames only advances in running frames, and must not act again.
static int scripted_frame = -1;

static void set_scale(float scale)
{
    bobcat36.scale_x = scale;
    bobcat36.scale_y = scale;
}

static void draw_line(std::string_view text, float y)
{
    draw_centred(bobcat36, text, 400, y);
}

// The moves, drops and rotations a player would have made, each at its own frame.
static void run_script(int frame)
{
    if (frame == 150 || frame == 156 || frame == 162)
        block.column -= 1;
    if (frame == 270 || frame == 276 || frame == 282)
        block.column += 1;
    if (frame == 580 || frame == 720) {
        subscreen = "spada_klocek";
        play_sound(falling_sound, 2, 0);
    }
    if (frame == 850 || frame == 890 || frame == 930)
        rotate_colours_ccw();
    if (frame == 970)
        rotate_colours_cw();
}

// The keys of the actions as the texts name them. Mended: the texts named the game's own keys
// whatever the player had bound. With the game's own keys they read as written (own_words);
// once either key is another, both are named as the controls page names them.
static std::string keys_words(Action first, Action second, const char *own_words)
{
    const Controls own = default_controls();
    if (action_key(first) == own.keys[first] && action_key(second) == own.keys[second])
        return own_words;
    return key_name(action_key(first)) + " or " + key_name(action_key(second));
}

static std::string key_words(Action action, const char *own_words)
{
    return action_key(action) == default_controls().keys[action] ? own_words : key_name(action_key(action));
}

void tutorial_overlay()
{
    const int s = game.play_frames / 60;

    set_colour(translucent_white);
    set_scale(0.7f);
    draw_line("tutorial mode. press " + key_words(action_menu, "escape") + " to quit", 545);
    set_colour(white);

    if (s >= 0 && s <= 7) {
        draw_line("the aim of the game is to remove as many squares as possible", 10);
        draw_line("to move the block you must press "
                      + keys_words(action_left, action_right, "left or right cursor key"), 40);
    }
    if (s >= 9 && s <= 12)
        draw_line("to drop the block you must press " + key_words(action_drop, "spacebar"), 10);
    if (s >= 14 && s <= 19) {
        set_scale(0.6f);
        draw_line("to change the block's structure you must press "
                      + keys_words(action_rotate_ccw, action_rotate_cw, "up or down cursor key"), 10);
    }
    if (s >= 21 && s <= 26) {
        set_scale(0.6f);
        draw_line("the countdown to the explosion starts when you create a figure", 10);
        draw_line("that consist of at least 2x2 squares of the same colour", 40);
    }
    if (s >= 28 && s <= 31)
        draw_line("the squares will explode after the countdown get to zero.", 10);
    if (s >= 33 && s <= 37) {
        draw_line("to get to the next level you must", 10);
        draw_line("cause specified amount of explosions.", 40);
    }

    if (game.play_frames != scripted_frame) {
        scripted_frame = game.play_frames;
        run_script(game.play_frames);
    }
    if (s == 40)
        play_mode.clear();

    set_scale(1.0f);
    set_colour(white);
}
