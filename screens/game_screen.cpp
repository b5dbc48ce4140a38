// The screen "game": a game started, played or watched, and the recorded game kept when it ends.
#include "screens/game_screen.h"

#include <SDL.h>

#include "core/state.h"
#include "game/play_screen.h"
#include "game/replay.h"
#include "game/rules.h"
#include "resources/audio.h"
#include "screens/kept_games.h"
#include "screens/menu_items.h"
#include "screens/replays.h"
#include "screens/world_table.h"

// play_mode is set before new_game, which gives the tutorial's first block its fixed colours.
// A game is recorded from its first block on, unless it is the tutorial or a replay.
void start_game(const char *mode)
{
    SDL_ShowCursor(0);
    play_mode = mode;
    if (!play_mode.empty())
        stop_game_record();
    else if (!replaying_game()) {
        begin_world_game();
        start_recording();
    }
    new_game();
    subscreen.clear();
    screen = "game";
    halt_music();
    play_music(game_music);
    clicked = false;
    forget_focus();
}

void game_screen_frame()
{
    if (replaying_game()) {
        watch_frame();
        return;
    }
    play_screen_frame();
    if (recording_game() && (screen != "game" || running == 0))
        keep_finished_game();
}

void watch_replay(const ReplayFile &replay, bool last_game)
{
    start_replaying(replay);
    start_game("");
    begin_watching(last_game);
}
