// The game-over screen with its name entry and pause, and the victory screen after level 8.
#include "screens/game_over.h"

#include <SDL.h>

#include <string_view>

#include "core/input.h"
#include "core/files.h"
#include "core/language.h"
#include "core/names.h"
#include "core/replay_file.h"
#include "core/state.h"
#include "game/play_screen.h"
#include "game/rules.h"
#include "render/assets.h"
#include "render/draw.h"
#include "render/font.h"
#include "render/sprite.h"
#include "resources/audio.h"
#include "screens/kept_games.h"
#include "screens/menu_items.h"
#include "screens/world_table.h"

int victory_frames = 0;

constexpr int pause_frames = 180;
constexpr int victory_length = 300;
constexpr int victory_key_delay = 60;

// The menu with the high-score page and the menu music.
// The gamepad's letter picker: the characters a keyboard can enter in a name, in the order of
// their codes. The picked one is shown after the name from the pad's first pick or add; both
// go back (hidden, on "a") when a name is committed.
static constexpr std::string_view picker_letters = " [\\]^_`abcdefghijklmnopqrstuvwxyz";
static const int picker_start = static_cast<int>(picker_letters.find('a'));
static int picked = picker_start;
static bool picker_shown = false;

static void step_picked_letter(int step)
{
    const int count = static_cast<int>(picker_letters.size());
    picked = (picked + step % count + count) % count;
    picker_shown = true;
}

static char picked_letter()
{
    return picker_letters[static_cast<std::size_t>(picked)];
}

static void commit_name()
{
    picked = picker_start;
    picker_shown = false;
    HighScoreEntry entry;
    entry.score = game.score;
    entry.name = entered_name;
    entry.level = game.level;
    entry.time = game.play_frames / 60;
    insert_high_score(high_scores, entry);
    save_row_replay(entry);
    save_high_scores(high_scores);
    remove_replays_not_in(high_scores);
    back_to_menu("highscore");
}

// Characters come from key releases, one per release, by key code (character_is_enterable).
// Shift makes no capitals and digits add nothing.
static void take_name_key(int code)
{
    take_world_notice_key(code);
    if (character_is_enterable(code)) {
        if (entered_name.size() < longest_name)
            entered_name += static_cast<char>(code);
    } else if (code == SDLK_BACKSPACE) {
        if (!entered_name.empty())
            entered_name.pop_back();
    } else if (code == SDLK_RETURN) {
        commit_name();
    }
}

// The pad acts on its presses: up and down pick the letter shown after the name, right or A
// add it, left or B delete the last letter, Start commits; Back does nothing here.
static void take_name_pad_press(PadInput input)
{
    if (input == pad_up || input == pad_down) {
        step_picked_letter(input == pad_up ? 1 : -1);
    } else if (input == pad_a || input == pad_right) {
        step_picked_letter(0);
        take_name_key(picked_letter());
    } else if (input == pad_left || input == pad_b) {
        take_name_key(SDLK_BACKSPACE);
    } else if (input == pad_start) {
        take_name_key(SDLK_RETURN);
    }
}

static void take_name_event()
{
    SDL_Event event;
    if (!take_event(event))
        return;
    if (take_quit(event))
        return;
    const PadInput pad_input = taken_pad_input();
    if (pad_input != pad_none && event.type == SDL_KEYDOWN)
        take_name_pad_press(pad_input);
    else if (pad_input == pad_none && event.type == SDL_KEYUP)
        take_name_key(event.key.keysym.sym);
}

// The name in yellow, centred; with the picker shown and room left, the picked letter follows
// it in white, a blank as a dim underscore, and the two are centred together.
static void draw_name()
{
    if (!picker_shown || entered_name.size() >= longest_name) {
        draw_centred(bobcat36, entered_name, 400, 190);
        return;
    }
    const char letter = picked_letter();
    const char shown[] = {letter == ' ' ? '_' : letter, 0};
    centre_pen(bobcat36, entered_name + shown, 400, 190);
    draw_text(bobcat36, entered_name);
    set_colour(letter == ' ' ? translucent_white : white);
    draw_text(bobcat36, shown);
}

static void name_entry()
{
    sprite_draw(intro_sprite, false);
    set_colour(white);
    set_scale(bobcat36, 1.0f);
    draw_centred(bobcat36, tr("great score!!!"), 400, 100);
    draw_centred(bobcat36, tr("please enter your name"), 400, 135);
    set_colour(yellow);
    ask_for_typing();
    take_name_event();
    set_scale(bobcat36, 1.0f);
    draw_name();
    set_colour(white);
    draw_world_notice();
}

// The last picture of the game stays on screen steadily under "game over"; input, the quit
// event included, waits in SDL's queue for the menu.
static void game_over_pause()
{
    draw_still_play_picture();
    set_scale(bobcat36, 1.0f);
    set_colour(white);
    draw_centred(bobcat36, tr("game over"), 400, 20);
    if (game_over_frames == 0) {
        halt_music();
        play_sound(bad_score_sound);
    }
    game_over_frames += 1;
    if (game_over_frames > pause_frames)
        back_to_menu("highscore");
}

void game_over_screen()
{
    set_colour(white);
    if (score_qualifies(high_scores, game.score))
        name_entry();
    else
        game_over_pause();
    iconify_on_backquote();
}

// The name entry when the score earns a place (the game-over screen runs from the next pass),
// otherwise the high-score page, as the game-over pause does.
static void end_victory()
{
    victory_frames = 0;
    if (score_qualifies(high_scores, game.score))
        screen = "gameover";
    else
        back_to_menu("highscore");
}

// A key pressed once 60 frames have passed ends the screen early; earlier events are dropped,
// so keys still pressed for the last moves of the game do not skip it. The key, still held,
// belongs to this screen: the name entry or the high-score page does not see it, nor its
// release, until it has been released.
static bool key_ends_victory()
{
    SDL_Event event;
    if (!take_event(event))
        return false;
    take_quit(event);
    return event.type == SDL_KEYDOWN && victory_frames > victory_key_delay;
}

void victory_screen()
{
    if (victory_frames == 0) {
        halt_music();
        play_sound(great_score_sound);
    }
    victory_frames += 1;

    set_colour(white);
    sprite_draw(intro_sprite, false);
    set_scale(bobcat36, 1.0f);
    draw_centred(bobcat36, tr("congratulations!"), 400, 100);
    draw_centred(bobcat36, tr("all eight levels completed"), 400, 150);
    set_colour(yellow);
    draw_centred(bobcat36, fill_text(tr("final score %s"), {int_to_text(game.score)}), 400, 230);
    set_colour(white);

    const bool key_pressed = key_ends_victory();
    if (key_pressed || victory_frames >= victory_length)
        end_victory();
    iconify_on_backquote();
}
