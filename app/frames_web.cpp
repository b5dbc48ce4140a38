// The browser's frame loop: at each of its animation frames, the passes the 16 ms schedule owes;
// the media loaded around the first menu frame.
#include "app/loop.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdint>

#include "core/state.h"
#include "render/assets.h"
#include "render/particles.h"
#include "resources/audio.h"
#include "resources/pack.h"

// Whether a frame has been drawn yet (the browser shows it once the animation frame that drew
// it returns), whether the sound device, the particle effects and the pictures the menu does not
// show are still to come, and whether the sounds are. All three are set at start-up.
static bool frame_drawn = false;
static bool pictures_to_load = false;
static bool sounds_to_load = false;

// They come with the pictures the menu does not show (load_media_after_first_frame).
void open_sound_and_effects()
{
}

// The page's player waits for the first menu frame while the data and the game arrive and
// start: only the menu's pictures come before it, their uploads checked at the next animation
// frame. The sound device, the particle effects and the other pictures follow then, before any
// pass that could need them, and the page is then asked for the sound pack (pre.js); its sounds
// and music load once it has arrived, and the music of the screen then shown starts (a browser
// plays no sound before the player's first click or key in any case).
void load_start_up_media()
{
    load_menu_assets();
    frame_drawn = false;
    pictures_to_load = true;
    sounds_to_load = true;
}

static bool sound_pack_arrived()
{
    return EM_ASM_INT({ return Module.kolvaneSoundPackArrived ? 1 : 0; }) != 0;
}

static void load_media_after_first_frame()
{
    if (!frame_drawn)
        return;
    if (pictures_to_load) {
        pictures_to_load = false;
        check_menu_assets();
        EM_ASM({ Module.kolvaneFetchSoundPack(); });
        open_audio();
        load_game_effects();
        load_assets_not_on_menu();
    }
    if (sounds_to_load && sound_pack_arrived()) {
        sounds_to_load = false;
        load_pack_index(msx_pack, "msx.pak", "msx.def");
        load_sounds_and_music();
        play_music(screen == "game" ? game_music : menu_music);
    }
}

// More than this many owed passes means the loop is over 250 ms behind, which next_wait
// answers by starting the schedule afresh.
constexpr int most_passes_per_animation_frame = 16;

// The next pass may start a frame before next_frame_ticks (next_wait has moved the schedule on
// past it). None starts while a save is being stored: the page says it is saved only once so.
static bool pass_due()
{
    const bool storing = EM_ASM_INT({ return Module.kolvaneStoring ? 1 : 0; }) != 0;
    const std::uint32_t start = next_frame_ticks - frame_ms;
    return !storing && static_cast<std::int32_t>(SDL_GetTicks() - start) >= 0;
}

// The rules run at 62.5 passes a second whatever the display's refresh: an animation frame
// runs none, one or several passes, as the clock says.
static void animation_frame()
{
    load_media_after_first_frame();
    for (int pass = 0; pass < most_passes_per_animation_frame && running != 0 && pass_due(); ++pass) {
        run_frame();
        next_wait(SDL_GetTicks());
        frame_drawn = true;
    }
    if (running == 0) {
        emscripten_cancel_main_loop();
        SDL_Quit();
        EM_ASM({ Module.kolvaneQuit(); });
    }
}

void run_until_quit()
{
    emscripten_set_main_loop(animation_frame, 0, 1);
}
