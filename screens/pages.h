// The options, credits and high-score pages of the menu.
#pragma once

void options_page();
void credits_page();
void high_score_page();
// Whether any key with a code 0..253, or any pad input, is held.
bool any_key_held();
