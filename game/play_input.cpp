// The play screen's input record of each frame: taken live from the input layer, asking only what the step will use, or the replay's.
#include "game/play_input.h"

#include <SDL.h>

#include "core/controls.h"
#include "core/input.h"
#include "core/state.h"
#include "game/replay.h"
#include "game/rules.h"

// The frame's one event, if one is waiting. Without any_key_counts (in play) a key's press or
// release other than a turn is taken as nothing, as the running game drops it, and a pointer's
// move sets the pointer's position; it is no event for the game, and the pause ignores it.
static FrameEvent take_frame_event(bool any_key_counts)
{
    SDL_Event event;
    if (!take_event(event))
        return event_none;
    if (event.type == SDL_MOUSEMOTION) {
        if (!any_key_counts) {
            mouse_x = event.motion.x;
            mouse_y = event.motion.y;
        }
        return event_none;
    }
    if (event.type == SDL_QUIT)
        return event_quit;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == action_key(action_rotate_ccw))
        return event_rotate_ccw;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == action_key(action_rotate_cw))
        return event_rotate_cw;
    if (!any_key_counts || (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP))
        return event_none;
    return event.type == SDL_KEYUP ? event_key_up : event_key_down;
}

// The held keys the step reads every fourth frame of a game, sampled: a tap between two of
// these frames counts as held at the next one. Once Escape leaves for the menu the keys held
// belong to the page before the menu's, and none of them counts.
static void sample_held_keys(InputRecord &input)
{
    input.pause = !input.menu && key_sampled(action_key(action_pause));
    if (block.split != 0)
        return;
    input.left = !input.menu && key_sampled(action_key(action_left));
    input.right = !input.menu && key_sampled(action_key(action_right));
    input.drop = !input.menu && key_sampled(action_key(action_drop));
}

// The frame's input record, taken live: what the step will ask of it, and no more. An event
// not taken (in drop mode) waits in the queue; taps while paused are the pause's own, and
// taps count only at the held-key frame that follows them, also where (in the tutorial) the
// held keys are not read.
static InputRecord live_input_record()
{
    const InputRecord &last = last_input_record();
    InputRecord input{event_none, last.left, last.right, last.drop, last.pause, last.menu, false};
    input.outside_pause = pause_state == 1 && pause_after_last_frame() != 1;
    if (pause_state != 0) {
        input.event = take_frame_event(true);
        forget_taps();
        return input;
    }
    if (subscreen.empty())
        input.event = take_frame_event(false);
    iconify_on_backquote();
    input.menu = key_held(action_key(action_menu));
    if (game.key_repeat > 3) {
        if (play_mode.empty())
            sample_held_keys(input);
        forget_taps();
    }
    return input;
}

InputRecord frame_input_record()
{
    if (!replaying_game())
        return live_input_record();
    // The backquote minimises the window the game is shown in, so it is read live also while a
    // replay is watched; its pause comes back to a replay as the pause the loop set.
    const InputRecord input = next_replayed_record();
    if (pause_state == 0)
        iconify_on_backquote();
    return input;
}
