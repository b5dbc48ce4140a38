// The play screen: each frame's input record taken, the game stepped with it, its events sounded and its picture drawn.
#include "game/play_screen.h"

#include <SDL.h>

#include <string>

#include "core/controls.h"
#include "core/input.h"
#include "core/files.h"
#include "core/state.h"
#include "game/input_record.h"
#include "game/replay.h"
#include "game/rules.h"
#include "game/step.h"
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
    set_colour(block_glow);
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

static void draw_pause_message()
{
    set_scale(bobcat36, 1.0f);
    draw_centred(bobcat36, "pause... press any key to continue", 400, 10);
}

// The frame's one event, if one is waiting. Without any_key_counts (in play) a key's press or
// release other than a turn is taken as nothing, as the running game drops it, and a pointer's
// move sets the pointer's position; it is no event for the game, and the pause ignores it.
static FrameEvent take_frame_event(bool any_key_counts)
{
    SDL_Event event;
    if (!take_event(event))
        return event_none;
    if (event.type == SDL_MOUSEMOTION) {
        if (!any_key_counts) {
            mouse_x = event.motion.x;
            mouse_y = event.motion.y;
        }
        return event_none;
    }
    if (event.type == SDL_QUIT)
        return event_quit;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == action_key(action_rotate_ccw))
        return event_rotate_ccw;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == action_key(action_rotate_cw))
        return event_rotate_cw;
    if (!any_key_counts || (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP))
        return event_none;
    return event.type == SDL_KEYUP ? event_key_up : event_key_down;
}

// The backquote minimises the window the game is shown in, so it is read live also while a
// replay is watched; its pause comes back to a replay as the pause the loop set.
static void take_iconify_key()
{
    if (key_held(SDLK_BACKQUOTE))
        iconify_requested = 1;
}

// The held keys the step reads every fourth frame of a game, sampled: a tap between two of
// these frames counts as held at the next one. Once Escape leaves for the menu the keys held
// belong to the page before the menu's, and none of them counts.
static void sample_held_keys(InputRecord &input)
{
    input.pause = !input.menu && key_sampled(action_key(action_pause));
    if (block.split != 0)
        return;
    input.left = !input.menu && key_sampled(action_key(action_left));
    input.right = !input.menu && key_sampled(action_key(action_right));
    input.drop = !input.menu && key_sampled(action_key(action_drop));
}

// The frame's input record, taken live: what the step will ask of it, and no more. An event
// not taken (in drop mode) waits in the queue; taps while paused are the pause's own, and
// taps count only at the held-key frame that follows them, also where (in the tutorial) the
// held keys are not read.
static InputRecord live_input_record()
{
    const InputRecord &last = last_input_record();
    InputRecord input{event_none, last.left, last.right, last.drop, last.pause, last.menu, false};
    input.outside_pause = pause_state == 1 && pause_after_last_frame() != 1;
    if (pause_state != 0) {
        input.event = take_frame_event(true);
        forget_taps();
        return input;
    }
    if (subscreen.empty())
        input.event = take_frame_event(false);
    take_iconify_key();
    input.menu = key_held(action_key(action_menu));
    if (game.key_repeat > 3) {
        if (play_mode.empty())
            sample_held_keys(input);
        forget_taps();
    }
    return input;
}

static InputRecord frame_input_record()
{
    if (!replaying_game())
        return live_input_record();
    const InputRecord input = next_replayed_record();
    if (pause_state == 0)
        take_iconify_key();
    return input;
}

// What the step did, as sounds and effects, in the order it happened.
static void sound_and_show_events()
{
    for (const GameEvent &event : game_events) {
        switch (event.kind) {
        case GameEventKind::block_dropped:
            play_sound(falling_sound);
            break;
        case GameEventKind::countdown_started:
            play_sound(landed_sound);
            break;
        case GameEventKind::square_exploded:
            spawn_explosion(static_cast<float>(event.column * 32 + 2), static_cast<float>(event.row * 32 + 86));
            break;
        case GameEventKind::explosion:
            play_sound(explosion_sound);
            break;
        case GameEventKind::next_level:
            play_sound(next_level_sound);
            break;
        case GameEventKind::great_score:
            halt_music();
            play_sound(great_score_sound);
            break;
        case GameEventKind::back_to_menu:
            play_menu_music();
            break;
        }
    }
}

// Frames 0 to 30 of the explosion sheet on every removed square: the step has already moved
// the animation on to the frame after the one shown.
static void draw_explosion_animation()
{
    if (game.explosion_frame < 1 || game.explosion_frame > 31)
        return;
    for (int x = 0; x < well_columns; ++x) {
        for (int y = 0; y < well_rows; ++y) {
            if (board.exploded[x][y] != 1)
                continue;
            explosion_sprite.x = 2 + 32 * x;
            explosion_sprite.y = 86 + 32 * y;
            sprite_draw_frame(explosion_sprite, game.explosion_frame - 1, false);
        }
    }
}

// The play screen's picture from the game's state alone; only the effects move on. A frame
// that was paused when it began shows the pause's message, one that was played the well.
static void draw_play_screen(bool paused)
{
    set_colour(white);
    sprite_draw(back_sprite, false);
    draw_star_field(true);
    set_colour(white);
    if (paused) {
        draw_pause_message();
    } else {
        draw_well();
        draw_glow();
        draw_falling_block();
    }
    draw_hud();
    draw_explosion_animation();
    step_and_draw_explosions();
    tick_explosions();
    if (play_mode == "tutorial")
        draw_tutorial_texts();
}

void play_screen_frame()
{
    const InputRecord input = frame_input_record();
    const bool paused = pause_state != 0 || input.outside_pause;
    step_game(input);
    sound_and_show_events();
    draw_play_screen(paused);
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
    set_scale(bobcat36, 1.0f);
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
