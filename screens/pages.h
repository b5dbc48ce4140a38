// The options, credits and high-score pages of the menu.
#pragma once

#include <string_view>

void options_page();
void credits_page();
void high_score_page();
