// The tutorial's instruction texts, by the second of the tutorial shown.
#pragma once

// Draws the line that says how to leave and the instructions of the second the tutorial is in
// (its script is the step's, in game/tutorial_script).
void draw_tutorial_texts();
