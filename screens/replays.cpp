// Recorded games kept and watched: the game screen's frame while a replay is watched, the last game's file, the rows' files and the check of a replay file.
#include "screens/replays.h"

#include <SDL.h>

#include "core/controls.h"
#include "core/input.h"
#include "core/state.h"
#include "game/play_screen.h"
#include "game/replay.h"
#include "game/rules.h"
#include "render/assets.h"
#include "render/draw.h"
#include "render/font.h"
#include "render/recorder.h"
#include "resources/audio.h"
#include "screens/menu.h"

constexpr int fastest_speed = 8;

// The game that ended last, recorded, until the next one ends; its name is filled in by the
// name entry.
static ReplayFile finished_game;
static bool game_finished = false;
// The watched replay's speed in frames a pass, whether the watcher paused it, and whether it is
// the last game played ("last.rpl") rather than a row's.
static int watch_speed = 1;
static bool watch_paused = false;
static bool watching_last_game = false;

static void finish_recorded_game()
{
    finished_game = recorded_game(game.level, game.score, game.play_frames, "");
    game_finished = true;
    stop_game_record();
    save_replay(last_replay_path(), finished_game);
}

void save_row_replay(const HighScoreEntry &entry)
{
    if (!game_finished)
        return;
    finished_game.name = entry.name;
    if (replay_is_of(finished_game, entry))
        save_replay(row_replay_path(entry), finished_game);
    save_replay(last_replay_path(), finished_game);
}

void watch_replay(const ReplayFile &replay, bool last_game)
{
    start_replaying(replay);
    start_game("");
    watch_speed = 1;
    watch_paused = false;
    watching_last_game = last_game;
}

static void end_watching()
{
    stop_game_record();
    screen = "intro";
    subscreen = "highscore";
    fullscreen_changed = 0;
    halt_music();
    play_music(menu_music);
}

// Every event waiting: the watcher's keys (pad directions, Start and Back come as the arrows,
// the pause key and Escape); returns whether the watcher asked to go back.
static bool take_watch_keys()
{
    bool back = false;
    SDL_Event event;
    while (take_event(event)) {
        if (event.type == SDL_QUIT)
            running = 0;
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
static std::string whose_game(const ReplayFile &replay)
{
    if (!replay.name.empty())
        return replay.name + "'s game";
    return watching_last_game ? "the last game played" : "a nameless player's game";
}

// The watching keys are the player's (with the game's own: "left/right speed   p pause   escape
// back"). Mended: the line named the game's own keys whatever was bound.
static std::string watch_keys_line()
{
    return key_name(action_key(action_left)) + "/" + key_name(action_key(action_right)) + " speed   "
           + key_name(action_key(action_pause)) + " pause   " + key_name(action_key(action_menu)) + " back";
}

static void draw_watch_lines()
{
    bobcat36.scale_x = 0.6f;
    bobcat36.scale_y = 0.6f;
    set_colour(white);
    draw_centred(bobcat36, "replay of " + whose_game(replay_played()), 400, 45);
    set_colour(translucent_white);
    const std::string state = watch_paused ? "paused" : int_to_text(watch_speed) + " x";
    draw_centred(bobcat36, state + "   " + watch_keys_line(), 400, 72);
    set_colour(white);
}

// At 2 x and faster the frames before the pass's last are played without being shown: the
// frame recorder starts the frame again before each.
static void watch_frame()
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

void game_screen_frame()
{
    if (replaying_game()) {
        watch_frame();
        return;
    }
    play_screen_frame();
    if (recording_game() && (screen != "game" || running == 0))
        finish_recorded_game();
}

bool check_replay(const std::string &path, std::ostream &out)
{
    std::string error;
    const std::optional<ReplayFile> replay = load_replay(path, error);
    if (!replay) {
        out << path << ": refused: " << error << "\n";
        return false;
    }
    settings.effects_off = replay->effects_off;
    play_mode.clear();
    start_replaying(*replay);
    new_game();
    screen = "game";
    std::size_t frame = 0;
    while (screen == "game" && !replay_frames_done()) {
        begin_frame();
        play_screen_frame();
        ++frame;
    }
    stop_game_record();
    const CheckDifference difference = first_check_difference();
    out << path << ": level " << game.level << ", score " << game.score << ", time " << game.play_frames / 60;
    bool matches = false;
    if (difference.frame != 0) {
        out << ": differs first at frame " << difference.frame << " in the "
            << first_differing_field(difference.recorded, difference.played) << "\n";
    } else if (frame != replay->frames.size()) {
        out << ": the game ended at frame " << frame << ", the recorded one at frame " << replay->frames.size() << "\n";
    } else if (game.level != replay->level || game.score != replay->score || game.play_frames != replay->play_frames) {
        out << ": differs from the recorded level " << replay->level << ", score " << replay->score << ", time "
            << replay->play_frames / 60 << " at the end\n";
    } else {
        out << ": matches the recorded result\n";
        matches = true;
    }
    return matches;
}
