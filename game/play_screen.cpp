// The play screen: one frame of the game, its pause, its counter column and its still picture.
#include "game/play_screen.h"

#include <SDL.h>

#include <string>

#include "core/controls.h"
#include "core/input.h"
#include "core/files.h"
#include "core/state.h"
#include "game/replay.h"
#include "game/rules.h"
#include "game/tutorial.h"
#include "render/assets.h"
#include "render/draw.h"
#include "render/font.h"
#include "render/particles.h"
#include "render/sprite.h"
#include "resources/audio.h"

// The star field behind the well, clipped to the well's area (GL window coordinates, origin
// bottom-left: x 16 to 655, y 102 to 581 on screen). A still picture draws it unmoved.
static void draw_star_field(bool advance)
{
    if (settings.effects_off == 1)
        return;
    clip_to(16, 18, 640, 480);
    if (advance)
        step_particle_effect(stars_effect);
    draw_particle_effect(stars_effect, particle2_sprite);
    clip_off();
}

static void draw_tile(int colour, float x, float y)
{
    tiles_sprite.x = x;
    tiles_sprite.y = y;
    sprite_draw_frame(tiles_sprite, colour, false);
}

// Every square of the well; a marked square shows its base colour, translucent.
static void draw_well()
{
    for (int x = 0; x < well_columns; ++x) {
        for (int y = 0; y < well_rows; ++y) {
            const int cell = board.cells[x][y];
            if (cell == -1)
                continue;
            if (cell > 127) {
                set_colour(translucent_white);
                draw_tile(cell - 128, 18 + 32 * x, 102 + 32 * y);
                set_colour(white);
            } else {
                draw_tile(cell, 18 + 32 * x, 102 + 32 * y);
            }
        }
    }
}

// A dim glow added to the picture, centred on the block.
static void draw_glow()
{
    set_colour({0.2f, 0.3f, 0.0f, 0.6f});
    glow_sprite.width = 512;
    glow_sprite.height = 512;
    glow_sprite.x = 32 * block.column - 206;
    glow_sprite.y = 32 * block.row - 122;
    set_blend(Blend::additive);
    sprite_draw(glow_sprite, false);
    set_colour(white);
    set_blend(Blend::normal);
}

// Only the halves still falling: a landed half is already part of the well.
static void draw_falling_block()
{
    const float left = 18 + 32 * block.column;
    const float top = 102 + 32 * block.row;
    if (block.split != 1) {
        draw_tile(block.colours[0], left, top);
        draw_tile(block.colours[3], left, top + 32);
    }
    if (block.split != 2) {
        draw_tile(block.colours[1], left + 32, top);
        draw_tile(block.colours[2], left + 32, top + 32);
    }
}

// Mended: a replay's recorded pause said "press any key to continue", which no key does, in
// large letters over the replay's caption. It says that the replay goes on by itself, small,
// above the caption.
static void draw_pause_message()
{
    const bool replay = replaying_game();
    bobcat36.scale_x = replay ? 0.6f : 1.0f;
    bobcat36.scale_y = bobcat36.scale_x;
    draw_centred(bobcat36, replay ? "paused in the recorded game: the replay goes on by itself"
                                  : "pause... press any key to continue", 400, 10);
}

// Mended on purpose: the pause used to look again at the type of the last event it had taken
// when no new one was pending, so a stale key release could count twice. It now acts only on an
// event taken in this frame; a release followed by a press still ends the pause. Taps while
// paused are the pause's own: the held keys do not take them afterwards.
static void pause_branch()
{
    draw_pause_message();
    const FrameEvent event = take_game_event(true).kind;
    forget_game_taps();
    if (event == event_key_up)
        pause_state = 2;
    if (event == event_quit)
        running = 0;
    const bool key_down = event == event_key_down || event == event_rotate_ccw || event == event_rotate_cw;
    if (pause_state == 2 && key_down) {
        pause_state = 0;
        game.key_repeat = -10;  // held keys wait 14 frames after the pause
    }
}

// At most one event, and none in drop mode, where events wait in SDL's queue.
static void take_play_event()
{
    const TakenEvent event = take_game_event(false);
    if (event.kind == event_quit) {
        running = 0;
    } else if (event.pointer_moved) {
        mouse_x = event.pointer_x;
        mouse_y = event.pointer_y;
    } else if (play_mode.empty()) {
        if (event.kind == event_rotate_ccw)
            rotate_colours_ccw();
        else if (event.kind == event_rotate_cw)
            rotate_colours_cw();
    }
}

// Escape, still held, belongs to the play screen: the main menu, whose own Escape quits, does
// not see it until it has been released.
static void leave_to_menu()
{
    fullscreen_changed = 0;
    screen = "intro";
    subscreen = "main";
    halt_music();
    play_music(menu_music);
}

static void drop_block()
{
    subscreen = "spada_klocek";
    play_sound(falling_sound, 2, 0);
}

// Held keys act once every 4 frames; a half-landed block drops its other half at once. A tap
// between two of these frames counts as held at the next one.
static void held_keys()
{
    if (action_sampled_in_game(action_pause))
        pause_state = 1;
    game.key_repeat = 0;
    if (block.split != 0) {
        subscreen = "spada_klocek";
        return;
    }
    if (action_sampled_in_game(action_left))
        shift_left();
    if (action_sampled_in_game(action_right))
        shift_right();
    if (action_sampled_in_game(action_drop) && block.row != 0)
        drop_block();
}

// One frame of play; returns whether Escape left for the menu in it.
static bool running_branch()
{
    game.play_frames += 1;
    if (game.gravity_pending == 1) {
        game.gravity_pending = gravity_step();
        if (game.gravity_pending == 0)
            mark_figures();
    }
    if (subscreen == "spada_klocek") {
        block.row += 1;
        game.drop_counter = game.drop_interval;
    }
    draw_well();
    if (game.drop_counter == 0) {
        block.row += 1;
        game.drop_counter = game.drop_interval;
    } else {
        game.drop_counter -= 1;
    }
    if (subscreen.empty())
        take_play_event();

    // The backquote minimises the window the game is shown in, so it is read live also while a
    // replay is watched; its pause comes back to a replay as the pause the loop set.
    if (key_held(SDLK_BACKQUOTE))
        iconify_requested = 1;
    const bool left_for_menu = action_held_in_game(action_menu);
    if (left_for_menu)
        leave_to_menu();

    // Taps count only at the held-key frame that follows them, also where (in the tutorial)
    // the held keys are not read.
    if (game.key_repeat > 3) {
        if (play_mode.empty())
            held_keys();
        forget_game_taps();
    }
    game.key_repeat += 1;

    draw_glow();
    draw_falling_block();
    land_halves();
    tick_countdown();
    return left_for_menu;
}

// Frames 0 to 30 of the explosion sheet on every removed square; the flags clear after the last.
static void draw_explosion_animation()
{
    if (game.explosion_frame > 30)
        return;
    for (int x = 0; x < well_columns; ++x) {
        for (int y = 0; y < well_rows; ++y) {
            if (board.exploded[x][y] != 1)
                continue;
            explosion_sprite.x = 2 + 32 * x;
            explosion_sprite.y = 86 + 32 * y;
            sprite_draw_frame(explosion_sprite, game.explosion_frame, false);
        }
    }
    game.explosion_frame += 1;
    if (game.explosion_frame == 31) {
        for (auto &column : board.exploded)
            for (int &flag : column)
                flag = 0;
    }
}

void play_screen_frame()
{
    begin_game_frame();
    set_colour(white);
    sprite_draw(back_sprite, false);
    draw_star_field(true);
    set_colour(white);
    bool left_for_menu = false;
    if (pause_state != 0)
        pause_branch();
    else
        left_for_menu = running_branch();
    draw_hud();
    draw_explosion_animation();
    step_and_draw_explosions();
    tick_explosions();
    if (play_mode == "tutorial")
        tutorial_overlay();
    // Mended on purpose: after Escape the rest of the frame still runs, and a held key, a block
    // completing, the last explosion of level 8 or a scripted tutorial drop could overwrite the
    // state strings with play-screen values; the menu would then show no page at all.
    if (left_for_menu) {
        screen = "intro";
        subscreen = "main";
    }
    end_game_frame();
}

// One label in white and, below it, its value in translucent white, both centred on x = 732.
static void draw_counter(const char *label, float label_y, int value, float value_y)
{
    draw_centred(bobcat36, label, 732, label_y);
    set_colour(translucent_white);
    draw_centred(font1, int_to_text(value), 732, value_y);
    set_colour(white);
}

void draw_hud()
{
    bobcat36.scale_x = 1.0f;
    bobcat36.scale_y = 1.0f;
    draw_counter("score", 80, game.score, 125);
    draw_counter("level", 180, game.level, 225);
    draw_counter("time", 280, game.play_frames / 60, 325);
    draw_counter("left", 380, game.explosions_left, 425);
    draw_centred(bobcat36, "explode", 732, 480);
    draw_counter("time", 510, game.countdown / 10, 555);
}

void draw_still_play_picture()
{
    set_colour(white);
    sprite_draw(back_sprite, false);
    draw_star_field(false);
    set_colour(white);
    draw_well();
    draw_glow();
    draw_hud();
}
