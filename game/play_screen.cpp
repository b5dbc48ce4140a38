// The play screen: each frame's input record taken, the game stepped with it, its events sounded and its picture drawn.
#include "game/play_screen.h"

#include <string>

#include "core/files.h"
#include "core/language.h"
#include "core/state.h"
#include "game/play_input.h"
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

// Mended: a replay's recorded pause said "press any key to continue", which no key does, in
// large letters over the replay's caption. It says that the replay goes on by itself, small,
// above the caption.
static void draw_pause_message()
{
    const bool replay = replaying_game();
    set_scale(bobcat36, replay ? 0.6f : 1.0f);
    draw_centred(bobcat36, replay ? tr("paused in the recorded game: the replay goes on by itself")
                                  : tr("pause... press any key to continue"), 400, 10);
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
    const bool paused = pause_state != 0;
    step_game(input);
    sound_and_show_events();
    draw_play_screen(paused);
}

// One label in white and, below it, its value in translucent white, both centred on x = 732.
static void draw_counter(std::string_view label, float label_y, int value, float value_y)
{
    draw_centred(bobcat36, label, 732, label_y);
    set_colour(translucent_white);
    draw_centred(font1, int_to_text(value), 732, value_y);
    set_colour(white);
}

void draw_hud()
{
    set_scale(bobcat36, 1.0f);
    draw_counter(tr("score"), 80, game.score, 125);
    draw_counter(tr("level"), 180, game.level, 225);
    draw_counter(tr("time"), 280, game.play_frames / 60, 325);
    draw_counter(tr("left"), 380, game.explosions_left, 425);
    draw_centred(bobcat36, tr("explode"), 732, 480);
    draw_counter(tr("time"), 510, game.countdown / 10, 555);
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
