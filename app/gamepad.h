// The gamepad: the first joystick at start-up, its events turned into the keys the screens read.
#pragma once

// Starts SDL's joystick subsystem and opens the first joystick present, logging its name.
// SDL 1.2 has no hot-plug: a pad plugged in later is not seen. Without a joystick, or when
// the subsystem does not start, nothing changes.
void open_first_gamepad();

// Takes every joystick event waiting in SDL's queue and turns it into key events pushed
// behind the others, with the keyboard state entries the play screen reads set while held,
// so that a button is a key to the screens. Runs at the top of every frame.
//
// Directions come from hat 0 and from the left stick (axes 0 and 1), which counts as pushed
// beyond a third of its range and as released below a sixth. Buttons: 0 is A, 1 is B, 7 or 9
// is Start, 6 or 8 is Back; other buttons and axes do nothing. What each does:
// - in play: the arrows (left and right held, up and down one turn per push), A the space bar,
//   B the down arrow (the other turn), Start "p" (pause, and a key to resume), Back Escape;
// - in the name entry: up and down pick the letter shown after the name, right or A add it,
//   left or B delete the last letter, Start is Return, Back Escape; each press is a key tap;
// - elsewhere (the menus, the game-over pause, the victory screen): the arrows, A and Start
//   Return, B and Back Escape.
// A release lets go of the key its press held, on whatever screen it comes; in the name entry
// it only clears the key's held entry, so that a button held into the entry adds nothing there.
void take_gamepad_events();
