// The play screen's actions by name: what the game is told, whatever key or pad input gave it.
#pragma once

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
