// Bitmap fonts: the metrics file, measuring, drawing and hit-testing one line of text.
#include "render/font.h"

#include <sstream>

#include "core/files.h"
#include "core/numbers.h"
#include "core/read_file.h"
#include "render/draw.h"

// Reads the next integer into field only when the extraction succeeds, so a file that
// ends early leaves the fields after that point as they were.
static void read_int(std::istream &in, std::int32_t &field)
{
    std::int32_t value = 0;
    if (in >> value)
        field = value;
}

// A file of 255 glyphs with long labels and numbers is a few tens of kilobytes; the game's own
// are a few kilobytes.
constexpr std::size_t metrics_file_bound = 1 << 16;

static void skip_labels(std::istream &in, Font &font)
{
    in >> font.text_word >> font.text_word;
}

// The record holds 255 glyphs and maps codes 0 to 254. A file that declares more glyphs
// or lists code 255 has its extra items read (so the sections stay aligned) and dropped.
static void read_glyph_chars(std::istream &in, Font &font, int count)
{
    for (int i = 0; i < count && in; ++i) {
        char c = 0;
        const bool read = static_cast<bool>(in >> c);
        const unsigned char code = static_cast<unsigned char>(c);
        if (read && i < font_glyphs && code < font_glyphs)
            font.char_map[code] = static_cast<std::uint8_t>(i);
    }
}

static void read_advances(std::istream &in, Font &font, int count)
{
    std::int32_t dropped = 0;
    for (int i = 0; i < count && in; ++i)
        read_int(in, i < font_glyphs ? font.advance[i] : dropped);
}

static void read_glyph_rects(std::istream &in, Font &font, int count)
{
    GlyphRect dropped{};
    for (int i = 0; i < count && in; ++i) {
        GlyphRect &rect = i < font_glyphs ? font.glyph_rects[i] : dropped;
        read_int(in, rect.left);
        read_int(in, rect.top);
        read_int(in, rect.width);
        read_int(in, rect.bottom);
    }
}

void load_font_metrics(Font &font, const std::string &file_name, int space_width)
{
    font.space_width = space_width;
    std::istringstream in = read_text_file(program_dir + file_name, metrics_file_bound);
    font.scale_x = 1;
    font.scale_y = 1;
    skip_labels(in, font);
    std::int32_t count = 0;
    if (in >> count)
        font.glyph_count = count < 0 ? 0 : count > font_glyphs ? font_glyphs : count;
    skip_labels(in, font);
    read_glyph_chars(in, font, count);
    skip_labels(in, font);
    read_advances(in, font, count);
    skip_labels(in, font);
    read_glyph_rects(in, font, count);
}

// Mended: char_map has entries for codes 0 to 254 only; code 255 would read past it,
// so it is treated like any other unlisted character and shows glyph 0.
static int glyph_of(const Font &font, unsigned char code)
{
    return code < font_glyphs ? font.char_map[code] : 0;
}

// How far the pen moves after a character at the current scale.
static float pen_advance(const Font &font, unsigned char code)
{
    if (code == ' ')
        return font.space_width * font.scale_x;
    return font.advance[glyph_of(font, code)] * font.scale_x;
}

static void record_text_rect(Font &font, float x, float width)
{
    font.text_x = x;
    font.text_y = font.sheet.y;
    font.text_w = width;
    font.text_h = font.sheet.height * font.scale_y;
}

int text_width(Font &font, std::string_view text)
{
    float sum = 0;
    for (const char c : text)
        sum += pen_advance(font, static_cast<unsigned char>(c));
    record_text_rect(font, font.sheet.x, sum);
    // Mended: advances from a metrics file can add up past what an int holds.
    return truncate_to_int(sum);
}

// Draws one glyph at the pen with the sheet's texture already bound; the sheet's height is
// already the scaled line height.
// Mended: a metrics file can hold any int, and left + width overflowed for a rectangle such
// as left 2147483647, width 1; the right edge is clamped to the int range instead.
static void draw_glyph(Font &font, const GlyphRect &glyph)
{
    Sprite &sheet = font.sheet;
    sheet.src_left = glyph.left;
    sheet.src_top = glyph.top;
    sheet.src_right = add_clamped(glyph.left, glyph.width);
    sheet.src_bottom = glyph.bottom;
    sheet.width = glyph.width * font.scale_x;
    sprite_update_texcoords(sheet);
    sprite_draw(sheet, true);
}

void draw_text(Font &font, std::string_view text)
{
    Sprite &sheet = font.sheet;
    const float saved_width = sheet.width;
    const float saved_height = sheet.height;
    const float start = sheet.x;
    sheet.height = saved_height * font.scale_y;
    // Bound once for the whole line rather than once per glyph.
    bind_texture(sheet.texture);
    for (const char c : text) {
        const unsigned char code = static_cast<unsigned char>(c);
        if (code != ' ')
            draw_glyph(font, font.glyph_rects[glyph_of(font, code)]);
        sheet.x += pen_advance(font, code);
    }
    sheet.width = saved_width;
    sheet.height = saved_height;
    record_text_rect(font, start, sheet.x - start);
}

// A point on an edge of the recorded rectangle is outside.
bool text_hit(const Font &font, float px, float py)
{
    return font.text_x < px && px < font.text_x + font.text_w
        && font.text_y < py && py < font.text_y + font.text_h;
}

std::string int_to_text(int value)
{
    return std::to_string(value);
}

// The recorded rectangle is moved to the placed pen, so a screen can hit-test the line
// before drawing it (to choose its colour). The width can be either int limit (a metrics
// file's advances), so the pen is worked out in long long.
void set_scale(Font &font, float scale)
{
    font.scale_x = scale;
    font.scale_y = scale;
}

void centre_pen(Font &font, std::string_view text, int centre_x, float y)
{
    font.sheet.y = y;
    const long long width = text_width(font, text);
    font.sheet.x = static_cast<float>(centre_x - width / 2);
    font.text_x = font.sheet.x;
}

void draw_centred(Font &font, std::string_view text, int centre_x, float y)
{
    centre_pen(font, text, centre_x, y);
    draw_text(font, text);
}
