// Start-up sequence, the frame loop and its absolute 16 ms schedule.
#include "app/loop.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <iostream>

#include "app/command_line.h"
#include "core/controls.h"
#include "core/files.h"
#include "core/input.h"
#include "core/language.h"
#include "core/log.h"
#include "core/state.h"
#include "core/user_files.h"
#include "render/window.h"
#include "game/replay_check.h"
#include "game/rules.h"
#include "render/assets.h"
#include "render/particles.h"
#include "render/recorder.h"
#include "resources/audio.h"
#include "resources/pack.h"
#include "screens/game_over.h"
#include "screens/game_screen.h"
#include "screens/menu.h"

std::uint32_t ms_until_at(std::uint32_t deadline, std::uint32_t now)
{
    return deadline > now ? deadline - now : 0;
}

std::uint32_t ms_until(std::uint32_t deadline)
{
    return ms_until_at(deadline, SDL_GetTicks());
}

void load_sounds_and_music()
{
    load_music(menu_music, media_dir, "m2.ogg");
    load_music(game_music, media_dir, "m1.ogg");
    load_sound(explosion_sound, media_dir, "explosion.ogg");
    load_sound(next_level_sound, media_dir, "nextlevel.ogg");
    load_sound(falling_sound, media_dir, "spadanie.ogg");
    load_sound(landed_sound, media_dir, "ulozone.ogg");
    load_sound(great_score_sound, media_dir, "greatscore.ogg");
    load_sound(bad_score_sound, media_dir, "badscore.ogg");
}

void start_up(const char *program_path)
{
    // The directory is derived once for each of the two paths, as the start-up order has it;
    // the second call stores the same value again.
    program_directory(program_path);
    const UserFolders folders = place_user_files(program_dir);
    settings_path = folders.data + "opt.dat";
    program_directory(program_path);
    scores_path = folders.data + "dex.dll";
    controls_path = folders.data + "controls.dat";
    media_dir = "media/";
    open_log(folders.state);
    load_settings(settings);
    load_controls(controls);
    set_language(chosen_language(language_path()));
    set_audio_options(settings.music_off, settings.sound_off, game_music_volume, game_sound_volume);
    // The particles' generator, and through it the seed of each game nobody gave one.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    open_display(window_caption, designed_window_size.width, designed_window_size.height, settings.fullscreen);
    open_sound_and_effects();
    load_high_scores(high_scores);
    load_pack_index(gfx_pack, "gfx.pak", "gfx.def");
    load_start_up_media();
    new_game();
    screen = "intro";
    subscreen = "main";
    fullscreen_changed = 0;
    next_frame_ticks = SDL_GetTicks() + frame_ms;
    play_mode.clear();
    iconify_requested = 0;
    open_first_gamepad();
}

void run_frame()
{
    begin_input_frame();
    if (iconify_requested == 1) {
        pause_state = 1;
        iconify_requested = 0;
        iconify_window();
    }
    // Visible but without the focus: the game stays paused.
    if (focus_lost())
        pause_state = 1;

    begin_frame();
    if (screen == "intro") {
        SDL_ShowCursor(1);
        menu_screen();
    }
    if (screen == "game")
        game_screen_frame();
    if (screen == "gameover")
        game_over_screen();
    if (screen == "koniecgry")
        victory_screen();

    present_frame();

    if (fullscreen_regained() == 1) {
        recreate_window(window_caption, 1);
        load_assets();
    }
    if (resize_window())
        load_assets();
}

// The loop catches up at most this far; further behind, the schedule starts again from now.
constexpr std::uint32_t max_lag_ms = 250;

// Mended: the schedule used to be kept whatever happened, so after a stall (the machine
// suspended, the process stopped) every frame ran without waiting until it had caught up,
// minutes of play at many times the speed, and a deadline on the far side of a wrap of the
// tick counter read as 49 days ahead. Ticks are now compared modulo 2^32, so a wrap is
// ordinary time; a short overrun is still caught up without skipping frames, and a loop more
// than max_lag_ms behind (or a deadline more than a frame ahead, which only a stall of weeks
// can make) starts the schedule afresh: this frame at once, the next one a frame later.
std::uint32_t next_wait(std::uint32_t now)
{
    const std::uint32_t late = now - next_frame_ticks;
    const std::uint32_t ahead = next_frame_ticks - now;
    if (late > max_lag_ms && ahead > frame_ms) {
        next_frame_ticks = now + frame_ms;
        return 0;
    }
    const std::uint32_t wait = late <= max_lag_ms ? 0 : ahead;
    next_frame_ticks += frame_ms;
    return wait;
}

void wait_for_next_frame()
{
    SDL_Delay(next_wait(SDL_GetTicks()));
}

int run_game(const char *program_path)
{
    std::optional<ReplayFile> replay;
    if (!replay_to_watch.empty()) {
        std::string error;
        replay = load_replay(replay_to_watch, error);
        if (!replay) {
            std::cerr << "kolvane: " << replay_to_watch << " refused: " << error << "\n";
            return 1;
        }
    }
    start_up(program_path);
    if (replay)
        watch_replay(*replay, replay_to_watch.substr(folder_of(replay_to_watch).size()) == "last.rpl");
    run_until_quit();
    return 0;
}

int check_replay_files(const std::vector<std::string> &paths, std::ostream &out)
{
    bool all_match = true;
    for (const std::string &path : paths)
        all_match = check_replay(path, out) && all_match;
    return all_match ? 0 : 1;
}
