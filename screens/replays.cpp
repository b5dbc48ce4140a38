// Watching a recorded game: the speed, the pause, the lines shown over it and the way back to the high scores.
#include "screens/replays.h"

#include <SDL.h>

#include <string>

#include "core/controls.h"
#include "core/input.h"
#include "core/language.h"
#include "core/state.h"
#include "game/play_screen.h"
#include "game/replay.h"
#include "render/assets.h"
#include "render/draw.h"
#include "render/font.h"
#include "render/recorder.h"
#include "resources/audio.h"
#include "screens/menu_items.h"

constexpr int fastest_speed = 8;

// The watched replay's speed in frames a pass, whether the watcher paused it, and whether it is
// the last game played ("last.rpl") rather than a row's; set again by begin_watching.
static int watch_speed = 1;
static bool watch_paused = false;
static bool watching_last_game = false;

void begin_watching(bool last_game)
{
    watch_speed = 1;
    watch_paused = false;
    watching_last_game = last_game;
}

static void end_watching()
{
    stop_game_record();
    back_to_menu("highscore");
}

// Every event waiting: the watcher's keys (pad directions, Start and Back come as the arrows,
// the pause key and Escape); returns whether the watcher asked to go back.
static bool take_watch_keys()
{
    bool back = false;
    SDL_Event event;
    while (take_event(event)) {
        take_quit(event);
        if (event.type != SDL_KEYDOWN)
            continue;
        const SDLKey key = event.key.keysym.sym;
        if (key == action_key(action_left) && watch_speed > 1)
            watch_speed /= 2;
        if (key == action_key(action_right) && watch_speed < fastest_speed)
            watch_speed *= 2;
        if (key == action_key(action_pause))
            watch_paused = !watch_paused;
        back = back || key == action_key(action_menu);
    }
    return back;
}

// Mended: a row's replay with an empty name was captioned as the last game played, though it
// is a game of the table; only "last.rpl" is the last game.
static std::string watch_caption(const ReplayFile &replay)
{
    if (!replay.name.empty())
        return fill_text(tr("replay of %s's game"), {replay.name});
    return std::string(watching_last_game ? tr("replay of the last game played") : tr("replay of a nameless player's game"));
}

// The watching keys are the player's; with the game's own the line reads as it always has.
// Mended: the line named the game's own keys whatever was bound.
static std::string watch_keys_line()
{
    if (keys_are_the_games_own({action_left, action_right, action_pause, action_menu}))
        return std::string(tr("   left/right speed   p pause   escape back"));
    return fill_text(tr("   %s/%s speed   %s pause   %s back"),
                     {shown_key_name(action_key(action_left)), shown_key_name(action_key(action_right)),
                      shown_key_name(action_key(action_pause)), shown_key_name(action_key(action_menu))});
}

static void draw_watch_lines()
{
    set_scale(bobcat36, 0.6f);
    set_colour(white);
    draw_centred(bobcat36, watch_caption(replay_played()), 400, 45);
    set_colour(translucent_white);
    // TRANSLATORS: "%s x" is the replay's speed, "2 x" for twice as fast.
    const std::string state = watch_paused ? std::string(tr("paused")) : fill_text(tr("%s x"), {int_to_text(watch_speed)});
    draw_centred(bobcat36, state + watch_keys_line(), 400, 72);
    set_colour(white);
}

// At 2 x and faster the frames before the pass's last are played without being shown: the
// frame recorder starts the frame again before each.
void watch_frame()
{
    const bool back = take_watch_keys();
    if (watch_paused) {
        draw_still_play_picture();
    } else {
        for (int step = 0; step < watch_speed && screen == "game" && !replay_frames_done(); ++step) {
            if (step > 0)
                begin_frame();
            play_screen_frame();
        }
    }
    draw_watch_lines();
    if (back || screen != "game" || replay_frames_done())
        end_watching();
}
