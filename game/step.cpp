// The game's step: one frame of the game from one input record, with no window, sound or picture.
#include "game/step.h"

#include "core/state.h"
#include "game/replay.h"
#include "game/rules.h"
#include "game/tutorial_script.h"

// Mended on purpose: the pause used to look again at the type of the last event it had taken
// when no new one was pending, so a stale key release could count twice. It now acts only on an
// event taken in this frame; a release followed by a press still ends the pause.
static void pause_step(FrameEvent event)
{
    if (event == event_key_up)
        pause_state = 2;
    if (event == event_quit)
        running = 0;
    const bool key_down = event == event_key_down || event == event_rotate_ccw || event == event_rotate_cw;
    if (pause_state == 2 && key_down) {
        pause_state = 0;
        game.key_repeat = -10;  // held keys wait 14 frames after the pause
    }
}

// The frame's event, taken only outside drop mode: the quit, or a turn of the block in a game.
static void take_play_event(FrameEvent event)
{
    if (event == event_quit)
        running = 0;
    else if (play_mode.empty() && event == event_rotate_ccw)
        rotate_colours_ccw();
    else if (play_mode.empty() && event == event_rotate_cw)
        rotate_colours_cw();
}

// Escape, still held, belongs to the play screen: the main menu, whose own Escape quits, does
// not see it until it has been released.
static void leave_to_menu()
{
    enter_menu("main");
    report(GameEventKind::back_to_menu);
}

static void drop_block()
{
    subscreen = "spada_klocek";
    report(GameEventKind::block_dropped);
}

// Held keys act once every 4 frames; a half-landed block drops its other half at once. A tap
// between two of these frames counts as held at the next one.
static void held_keys(const InputRecord &input)
{
    if (input.pause)
        pause_state = 1;
    game.key_repeat = 0;
    if (block.split != 0) {
        subscreen = "spada_klocek";
        return;
    }
    if (input.left)
        shift_left();
    if (input.right)
        shift_right();
    if (input.drop && block.row != 0)
        drop_block();
}

// One frame of play; returns whether it left for the menu.
static bool play_step(const InputRecord &input)
{
    game.play_frames += 1;
    if (game.gravity_pending == 1) {
        game.gravity_pending = gravity_step();
        if (game.gravity_pending == 0)
            mark_figures();
    }
    if (subscreen == "spada_klocek") {
        block.row += 1;
        game.drop_counter = game.drop_interval;
    }
    if (game.drop_counter == 0) {
        block.row += 1;
        game.drop_counter = game.drop_interval;
    } else {
        game.drop_counter -= 1;
    }
    if (subscreen.empty())
        take_play_event(input.event);
    if (input.menu)
        leave_to_menu();
    // In the tutorial the held keys are not read, but the frames they would be read in still
    // come every fourth frame.
    if (game.key_repeat > 3) {
        if (play_mode.empty())
            held_keys(input);
    }
    game.key_repeat += 1;
    land_halves();
    tick_countdown();
    return input.menu;
}

static void clear_exploded_flags()
{
    for (auto &column : board.exploded)
        for (int &flag : column)
            flag = 0;
}

// The explosion shows frames 0 to 30 of its sheet, one a frame, also while paused; the frame
// shown is explosion_frame - 1 once the step has moved it on. The removed squares' flags stay
// through the frame that shows frame 30 and are cleared as the next frame begins.
static void clear_finished_explosion()
{
    if (game.explosion_frame == 31)
        clear_exploded_flags();
}

static void advance_explosion_animation()
{
    if (game.explosion_frame <= 30)
        game.explosion_frame += 1;
}

void step_game(const InputRecord &input)
{
    game_events.clear();
    clear_finished_explosion();
    if (input.outside_pause)
        pause_state = 1;
    bool left_for_menu = false;
    if (pause_state != 0)
        pause_step(input.event);
    else
        left_for_menu = play_step(input);
    advance_explosion_animation();
    if (play_mode == "tutorial")
        tutorial_step();
    // Mended on purpose: after Escape the rest of the frame still runs, and a held key, a block
    // completing, the last explosion of level 8 or a scripted tutorial drop could overwrite the
    // state strings with play-screen values; the menu would then show no page at all.
    if (left_for_menu) {
        screen = "intro";
        subscreen = "main";
    }
    end_game_frame(input);
}
