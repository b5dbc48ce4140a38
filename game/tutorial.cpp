// The scripted tutorial: instruction texts and the moves played for the player.
#include "game/tutorial.h"

#include <string>
#include <string_view>

#include "core/language.h"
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

void tutorial_overlay()
{
    const int s = game.play_frames / 60;

    set_colour(translucent_white);
    set_scale(0.7f);
    draw_line(tr("tutorial mode. press escape to quit"), 545);
    set_colour(white);

    if (s >= 0 && s <= 7) {
        draw_line(tr("the aim of the game is to remove as many squares as possible"), 10);
        draw_line(tr("to move the block you must press left or right cursor key"), 40);
    }
    if (s >= 9 && s <= 12)
        draw_line(tr("to drop the block you must press spacebar"), 10);
    if (s >= 14 && s <= 19) {
        set_scale(0.6f);
        draw_line(tr("to change the block's structure you must press up or down cursor key"), 10);
    }
    if (s >= 21 && s <= 26) {
        set_scale(0.6f);
        draw_line(tr("the countdown to the explosion starts when you create a figure"), 10);
        draw_line(tr("that consist of at least 2x2 squares of the same colour"), 40);
    }
    if (s >= 28 && s <= 31)
        draw_line(tr("the squares will explode after the countdown get to zero."), 10);
    if (s >= 33 && s <= 37) {
        draw_line(tr("to get to the next level you must"), 10);
        draw_line(tr("cause specified amount of explosions."), 40);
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
