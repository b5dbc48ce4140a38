// The browser's frame loop: at each of its animation frames, the passes the 16 ms schedule owes.
#include "app/loop.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdint>

#include "core/state.h"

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
    for (int pass = 0; pass < most_passes_per_animation_frame && running != 0 && pass_due(); ++pass) {
        run_frame();
        next_wait(SDL_GetTicks());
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
