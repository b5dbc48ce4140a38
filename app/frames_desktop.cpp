// The desktop's frame loop: a pass, then the wait until the next one is due; the media loaded before it.
#include "app/loop.h"

#include <SDL.h>

#include "core/state.h"
#include "render/assets.h"
#include "render/particles.h"
#include "resources/audio.h"
#include "resources/pack.h"

void open_sound_and_effects()
{
    open_audio();
    load_game_effects();
}

void load_start_up_media()
{
    load_pack_index(msx_pack, "msx.pak", "msx.def");
    load_assets();
    load_sounds_and_music();
    play_music(menu_music);
}

void run_until_quit()
{
    while (running != 0) {
        run_frame();
        wait_for_next_frame();
    }
    SDL_Quit();
}
