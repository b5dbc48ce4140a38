// The options, credits and high-score pages of the menu.
#pragma once

#include <string_view>

void options_page();
void credits_page();
void high_score_page();
// One small line telling the player that a save failed, centred at the foot of the menu, below
// everything else the main page and the high-score page draw (and the picture's title).
void draw_save_failure(std::string_view text);
// Whether any key with a code 0..253, or any pad input, is held.
bool any_key_held();
