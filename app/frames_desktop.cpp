// The desktop's frame loop: a pass, then the wait until the next one is due.
#include "app/loop.h"

#include <SDL.h>

#include "core/state.h"

void run_until_quit()
{
    while (running != 0) {
        run_frame();
        wait_for_next_frame();
    }
    SDL_Quit();
}
