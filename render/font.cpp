// Bitmap fonts and text.
#include "render/font.h"

void load_font_metrics(Font &, const std::string &, int) {}
int text_width(Font &, const std::string &) { return 0; }
void draw_text(Font &, const std::string &) {}
bool text_hit(const Font &, float, float) { return false; }
std::string int_to_text(int) { return {}; }
void centre_pen(Font &, const std::string &, int, float) {}
