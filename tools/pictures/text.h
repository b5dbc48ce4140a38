// Text from TrueType fonts through FreeType: coverage masks of a line and the game's bitmap-font sheets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

// Every character an English font sheet holds: the printable ASCII characters except the space.
extern const std::vector<std::uint32_t> font_characters;
// The characters beyond ASCII that a catalogue's translations (its msgstr lines, the header's
// included) use, in the order of their code points: those a language's sheet adds to English.
std::vector<std::uint32_t> catalogue_characters(const std::string &po_path);
std::string utf8_of(std::uint32_t point);

// A line of text as coverage, with pad pixels on every side; baseline is the baseline's row.
struct TextMask {
    Mask mask;
    int baseline;
};
TextMask text_mask(const std::string &font_path, int pixel_size, const std::string &text, int pad);

// How the glyphs of a font sheet are painted: a vertical gradient face, a soft glow and a drop shadow.
struct GlyphStyle {
    Pixel face_top;
    Pixel face_bottom;
    Pixel glow;
    float glow_sigma;
    float glow_strength;
    float shadow_strength;
    int pad_left;   // blank columns left of each glyph
    int pad;        // blank pixels right of, above and below each glyph: room for the glow and shadow
};

// Writes the one-row glyph sheet (PNG) of the characters and its metrics file (count, characters in
// UTF-8, advances, rectangles).
// Each glyph rectangle is as tall as the sheet, has a clear outermost ring and a clear column on
// either side, so that glyphs drawn at any scale with linear filtering are neither cut nor
// touched by their neighbours.
void write_font_sheet(const std::string &font_path, int pixel_size, const GlyphStyle &style,
                      const std::vector<std::uint32_t> &points, const std::string &png_path,
                      const std::string &metrics_path);
