// The options, credits and high-score pages.
#include "screens/pages.h"

void options_page() {}
void credits_page() {}
void high_score_page() {}
bool any_key_held() { return false; }
