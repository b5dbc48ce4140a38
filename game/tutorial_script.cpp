// The tutorial's script: the moves, drops and rotations played for the player, and its end.
#include "game/tutorial_script.h"

#include "core/state.h"
#include "game/rules.h"

// The play_frames value whose script has run. Paused frames repeat that value, since
// play_frames only advances in running frames, and must not act again.
static int scripted_frame = -1;

// The moves, drops and rotations a player would have made, each at its own frame.
static void run_script(int frame)
{
    if (frame == 150 || frame == 156 || frame == 162)
        block.column -= 1;
    if (frame == 270 || frame == 276 || frame == 282)
        block.column += 1;
    if (frame == 580 || frame == 720) {
        subscreen = "spada_klocek";
        report(GameEventKind::block_dropped);
    }
    if (frame == 850 || frame == 890 || frame == 930)
        rotate_colours_ccw();
    if (frame == 970)
        rotate_colours_cw();
}

void tutorial_step()
{
    if (game.play_frames != scripted_frame) {
        scripted_frame = game.play_frames;
        run_script(game.play_frames);
    }
    if (game.play_frames / 60 == 40)
        play_mode.clear();
}
