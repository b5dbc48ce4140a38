// The play screen's actions and the key each is bound to.
#pragma once

#include <SDL.h>

// What the player does to the falling block and the game, whatever key does it.
enum Action {
    action_left,
    action_right,
    action_rotate_ccw,
    action_rotate_cw,
    action_drop,
    action_pause,
    action_menu,
    action_count
};

// The key bound to an action: the game's own keys (the arrows, the space bar, p, Escape).
SDLKey action_key(Action action);
