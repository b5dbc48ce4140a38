// Bitmap fonts: the metrics file, measuring, drawing and hit-testing one line of text.
#include "render/font.h"

#include <algorithm>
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

// The advances of count glyphs from glyph first on.
static void read_advances(std::istream &in, Font &font, int first, int count)
{
    std::int32_t dropped = 0;
    for (int i = first; i < first + count && in; ++i)
        read_int(in, i < font_glyphs ? font.advance[i] : dropped);
}

static void read_glyph_rects(std::istream &in, Font &font, int first, int count)
{
    GlyphRect dropped{};
    for (int i = first; i < first + count && in; ++i) {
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
    read_advances(in, font, 0, count);
    skip_labels(in, font);
    read_glyph_rects(in, font, 0, count);
    drop_extra_glyphs(font);
}

// The code point of the UTF-8 sequence at text[at] and its length, or 0 bytes when none starts there.
static std::uint32_t utf8_point(std::string_view text, std::size_t at, std::size_t &length)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    length = lead >= 0xf0 && lead < 0xf8 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
    if (lead >= 0xf8 || at + length > text.size())
        length = 0;
    std::uint32_t point = length == 0 ? 0 : lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80)
            length = 0;
        point = point << 6 | (next & 0x3f);
    }
    return point;
}

// A character of the extra glyphs' file: one UTF-8 sequence, or 0.
static std::uint32_t read_point(std::istream &in)
{
    std::string word;
    std::size_t length = 0;
    if (!(in >> word))
        return 0;
    const std::uint32_t point = utf8_point(word, 0, length);
    return length == word.size() ? point : 0;
}

void load_extra_glyphs(Font &font, const std::string &file_name)
{
    std::istringstream in = read_text_file(program_dir + file_name, metrics_file_bound);
    std::int32_t count = 0;
    skip_labels(in, font);
    in >> count;
    font.first_extra = font.glyph_count;
    count = std::clamp(count, 0, font_glyphs - font.first_extra);
    skip_labels(in, font);
    for (int i = 0; i < count; ++i)
        font.extra_points[i] = read_point(in);
    skip_labels(in, font);
    read_advances(in, font, font.first_extra, count);
    skip_labels(in, font);
    read_glyph_rects(in, font, font.first_extra, count);
    font.extra_count = in ? count : 0;
}

void drop_extra_glyphs(Font &font)
{
    font.extra_count = 0;
    font.first_extra = font.glyph_count;
}

// Mended: char_map has entries for codes 0 to 254 only; code 255 would read past it,
// so it is treated like any other unlisted character and shows glyph 0.
static int glyph_of(const Font &font, unsigned char code)
{
    return code < font_glyphs ? font.char_map[code] : 0;
}

static int extra_glyph(const Font &font, std::uint32_t point)
{
    for (int i = 0; i < font.extra_count; ++i)
        if (font.extra_points[i] == point)
            return font.first_extra + i;
    return -1;
}

int glyph_at(const Font &font, std::string_view text, std::size_t &at)
{
    const unsigned char code = static_cast<unsigned char>(text[at]);
    if (code >= 0x80 && font.extra_count > 0) {
        std::size_t length = 0;
        const std::uint32_t point = utf8_point(text, at, length);
        const int glyph = length > 0 ? extra_glyph(font, point) : -1;
        if (glyph >= 0) {
            at += length;
            return glyph;
        }
    }
    ++at;
    return code == ' ' ? -1 : glyph_of(font, code);
}

// How far the pen moves after a glyph (-1: a space) at the current scale.
static float pen_advance(const Font &font, int glyph)
{
    if (glyph < 0)
        return font.space_width * font.scale_x;
    return font.advance[glyph] * font.scale_x;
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
    for (std::size_t at = 0; at < text.size();)
        sum += pen_advance(font, glyph_at(font, text, at));
    record_text_rect(font, font.sheet.x, sum);
    // Mended: advances from a metrics file can add up past what an int holds.
    return truncate_to_int(sum);
}

// Draws one glyph of sheet at the pen; the sheet's height is already the scaled line height.
// Mended: a metrics file can hold any int, and left + width overflowed for a rectangle such
// as left 2147483647, width 1; the right edge is clamped to the int range instead.
static void draw_glyph(Sprite &sheet, float scale_x, const GlyphRect &glyph)
{
    sheet.src_left = glyph.left;
    sheet.src_top = glyph.top;
    sheet.src_right = add_clamped(glyph.left, glyph.width);
    sheet.src_bottom = glyph.bottom;
    sheet.width = glyph.width * scale_x;
    sprite_update_texcoords(sheet);
    sprite_draw(sheet, true);
}

// The line's glyphs that sheet holds (those from first_extra on, or those before it), from
// the pen; the texture is bound once for them all. Returns where the pen ends.
static float draw_glyphs_of(Font &font, Sprite &sheet, std::string_view text, bool extra)
{
    bind_texture(sheet.texture);
    for (std::size_t at = 0; at < text.size();) {
        const int glyph = glyph_at(font, text, at);
        if (glyph >= 0 && (glyph >= font.first_extra && font.extra_count > 0) == extra)
            draw_glyph(sheet, font.scale_x, font.glyph_rects[glyph]);
        sheet.x += pen_advance(font, glyph);
    }
    return sheet.x;
}

void draw_text(Font &font, std::string_view text)
{
    Sprite &sheet = font.sheet;
    const float saved_width = sheet.width;
    const float saved_height = sheet.height;
    const float start = sheet.x;
    sheet.height = saved_height * font.scale_y;
    const float end = draw_glyphs_of(font, sheet, text, false);
    if (font.extra_count > 0) {
        Sprite &extra = font.extra_sheet;
        extra.x = start;
        extra.y = sheet.y;
        extra.height = sheet.height;
        draw_glyphs_of(font, extra, text, true);
    }
    sheet.width = saved_width;
    sheet.height = saved_height;
    record_text_rect(font, start, end - start);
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
