// Bitmap fonts: metrics files, measuring, drawing and hit-testing a line of text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "render/sprite.h"

constexpr int font_glyphs = 255;

struct GlyphRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t bottom;  // the bottom edge itself, not a height
};

// sheet.x and sheet.y are the pen; sheet.height is the line height.
struct Font {
    Sprite sheet;
    std::string text_word;
    float text_x;
    float text_y;
    float text_w;
    float text_h;
    std::int32_t glyph_count;
    std::uint8_t char_map[font_glyphs];
    std::int32_t advance[font_glyphs];
    GlyphRect glyph_rects[font_glyphs];
    std::int32_t space_width;
    float scale_x;
    float scale_y;
    // A language's glyphs beyond the English ones, glyphs first_extra on: their sheet, drawn at
    // the pen as the main one, and their characters' code points. A font with none (English)
    // takes a text's bytes one by one; with them, the UTF-8 sequence of one of their characters
    // is that glyph and every other byte is taken as English takes it.
    Sprite extra_sheet;
    std::int32_t first_extra;
    std::int32_t extra_count;
    std::uint32_t extra_points[font_glyphs];
};

void load_font_metrics(Font &font, const std::string &file_name, int space_width);
// A language's glyphs from a metrics file of the same four sections whose characters are
// written in UTF-8, placed after the glyphs the font has (as many as the record holds); the
// caller loads their sheet into extra_sheet.
void load_extra_glyphs(Font &font, const std::string &file_name);
// The font as it was before load_extra_glyphs; the caller deletes the sheet's texture.
void drop_extra_glyphs(Font &font);
// The glyph the text's character at byte at shows (0, the stand-in, when the font has none for
// it; -1 for a space), and at moved past it.
int glyph_at(const Font &font, std::string_view text, std::size_t &at);
int text_width(Font &font, std::string_view text);
void draw_text(Font &font, std::string_view text);
// The font's scale, the same in both directions, for the texts drawn after it.
void set_scale(Font &font, float scale);
bool text_hit(const Font &font, float px, float py);
std::string int_to_text(int value);
// Places the pen so that text is centred on centre_x at y: x = centre_x - width / 2.
void centre_pen(Font &font, std::string_view text, int centre_x, float y);
// A line of text centred on centre_x at y, in the current colour and the font's scale; the
// screens centre on 400, the play screen's counters on 732.
void draw_centred(Font &font, std::string_view text, int centre_x, float y);
