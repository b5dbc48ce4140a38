// The tutorial's script: the moves, drops and rotations played for the player, and its end.
#pragma once

// Called by the step in every frame of the tutorial: the script of the frame's play_frames
// value runs once (paused frames repeat that value), and at 40 s the tutorial becomes a game.
void tutorial_step();
