// The options, credits and high-score pages of the menu.
#pragma once

void options_page();
void credits_page();
void high_score_page();
// Forgets every held key with a code 0..253 and returns whether any was held.
bool any_key_held();
