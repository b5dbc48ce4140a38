// FreeType rendering: lines of text as coverage masks, and bitmap-font sheets with their metrics files.
#include "text.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

const std::vector<std::uint32_t> font_characters = [] {
    std::vector<std::uint32_t> characters;
    for (std::uint32_t c = '!'; c <= '~'; ++c)
        characters.push_back(c);
    return characters;
}();

std::vector<std::uint32_t> catalogue_characters(const std::string &po_path)
{
    std::ifstream in(po_path);
    if (!in)
        throw std::runtime_error("cannot read " + po_path);
    std::set<std::uint32_t> found;
    bool in_translation = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("msgstr", 0) == 0)
            in_translation = true;
        else if (line.empty() || line[0] != '"')
            in_translation = false;
        if (!in_translation)
            continue;
        for (std::size_t at = 0; at < line.size(); ++at) {
            const unsigned char lead = static_cast<unsigned char>(line[at]);
            if (lead < 0x80)
                continue;
            const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
            std::uint32_t point = lead & (0x7f >> length);
            for (std::size_t i = 1; i < length && at + i < line.size(); ++i)
                point = point << 6 | (static_cast<unsigned char>(line[at + i]) & 0x3f);
            found.insert(point);
            at += length - 1;
        }
    }
    return {found.begin(), found.end()};
}

// Widest texture many GL drivers accept; a font sheet is one row and must fit in it.
static constexpr int max_sheet_width = 2048;

// Fully transparent columns before each glyph rectangle and after the last. A glyph drawn scaled
// with linear filtering samples one texel beyond its rectangle: that texel is always clear.
static constexpr int glyph_gap = 1;

struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FaceHandle = std::unique_ptr<FT_FaceRec_, FaceCloser>;

static FT_Library freetype()
{
    static FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0)
            throw std::runtime_error("cannot start FreeType");
        return created;
    }();
    return library;
}

static FaceHandle open_face(const std::string &path, int pixel_size)
{
    FT_Face face = nullptr;
    if (FT_New_Face(freetype(), path.c_str(), 0, &face) != 0)
        throw std::runtime_error("cannot open the font " + path);
    FaceHandle handle(face);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)) != 0)
        throw std::runtime_error("cannot size the font " + path);
    return handle;
}

std::string utf8_of(std::uint32_t point)
{
    std::string bytes;
    if (point < 0x80) {
        bytes += static_cast<char>(point);
    } else if (point < 0x800) {
        bytes += static_cast<char>(0xc0 | point >> 6);
        bytes += static_cast<char>(0x80 | (point & 0x3f));
    } else if (point < 0x10000) {
        bytes += static_cast<char>(0xe0 | point >> 12);
        bytes += static_cast<char>(0x80 | (point >> 6 & 0x3f));
        bytes += static_cast<char>(0x80 | (point & 0x3f));
    } else {
        bytes += static_cast<char>(0xf0 | point >> 18);
        bytes += static_cast<char>(0x80 | (point >> 12 & 0x3f));
        bytes += static_cast<char>(0x80 | (point >> 6 & 0x3f));
        bytes += static_cast<char>(0x80 | (point & 0x3f));
    }
    return bytes;
}

// Renders one character into the face's glyph slot (an 8-bit coverage bitmap); a character
// the face has no glyph for is refused rather than drawn as the face's stand-in.
static FT_GlyphSlot render_glyph(FT_Face face, std::uint32_t point)
{
    if (FT_Get_Char_Index(face, point) == 0 || FT_Load_Char(face, point, FT_LOAD_RENDER) != 0 ||
        face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        throw std::runtime_error("cannot render the character " + utf8_of(point));
    return face->glyph;
}

// Copies the slot's bitmap into the mask with its origin (pen, baseline) at (ox, oy), keeping the maximum.
static void stamp_glyph(Mask &mask, FT_GlyphSlot slot, int ox, int oy)
{
    const FT_Bitmap &bitmap = slot->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned column = 0; column < bitmap.width; ++column) {
            int x = ox + slot->bitmap_left + static_cast<int>(column);
            int y = oy - slot->bitmap_top + static_cast<int>(row);
            if (x < 0 || y < 0 || x >= mask.width || y >= mask.height)
                continue;
            float value = bitmap.buffer[row * bitmap.pitch + column] / 255.0f;
            mask_at(mask, x, y) = std::max(mask_at(mask, x, y), value);
        }
}

static int ascender(FT_Face face)
{
    return static_cast<int>(face->size->metrics.ascender >> 6);
}

static int line_height(FT_Face face)
{
    return static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
}

TextMask text_mask(const std::string &font_path, int pixel_size, const std::string &text, int pad)
{
    FaceHandle face = open_face(font_path, pixel_size);
    int pen = 0, left = 0, right = 0;
    for (char c : text) {
        FT_GlyphSlot slot = render_glyph(face.get(), static_cast<unsigned char>(c));
        left = std::min(left, pen + slot->bitmap_left);
        right = std::max(right, pen + slot->bitmap_left + static_cast<int>(slot->bitmap.width));
        pen += static_cast<int>(slot->advance.x >> 6);
    }
    TextMask result{make_mask(right - left + 2 * pad, line_height(face.get()) + 2 * pad), pad + ascender(face.get())};
    pen = pad - left;
    for (char c : text) {
        FT_GlyphSlot slot = render_glyph(face.get(), static_cast<unsigned char>(c));
        stamp_glyph(result.mask, slot, pen, result.baseline);
        pen += static_cast<int>(slot->advance.x >> 6);
    }
    return result;
}

// The face must stay off the cell's outermost ring of pixels, which is kept clear: a glyph
// reaching it would be cut.
static void check_glyph_fits(FT_GlyphSlot slot, int origin, int baseline, const Mask &cell, std::uint32_t point)
{
    const int left = origin + slot->bitmap_left;
    const int top = baseline - slot->bitmap_top;
    const int right = left + static_cast<int>(slot->bitmap.width);
    const int bottom = top + static_cast<int>(slot->bitmap.rows);
    if (left < 1 || top < 1 || right > cell.width - 1 || bottom > cell.height - 1)
        throw std::runtime_error("the glyph " + utf8_of(point) + " does not fit in its cell with a clear border");
}

struct SheetGlyph {
    int left;     // first column of its cell in the sheet
    int width;    // cell width
    int advance;  // pen advance
};

// 0 on the cell's outermost ring of pixels, rising to 1 two pixels in: the glow and the shadow
// fade out inside the cell, so its border stays clear and nothing of them is cut at its edges.
static float edge_fade(const Mask &shape, int x, int y)
{
    const int inset = std::min({x, y, shape.width - 1 - x, shape.height - 1 - y});
    return smoothstep(0.0f, 2.0f, static_cast<float>(inset));
}

// Paints one glyph's coverage as a cell image: shadow, glow, then the gradient face.
static Image paint_glyph_cell(const Mask &shape, const GlyphStyle &style, int face_top, int face_bottom)
{
    Mask glow = shape;
    blur_mask(glow, style.glow_sigma);
    Mask shadow = shape;
    blur_mask(shadow, 1.2f);
    Image cell = make_image(shape.width, shape.height, Pixel{0, 0, 0, 0});
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x) {
            Pixel &p = pixel_at(cell, x, y);
            const float fade = edge_fade(shape, x, y);
            paint_over(p, Pixel{0, 0, 0, 1}, mask_value(shadow, x - 1, y - 2) * style.shadow_strength * fade);
            paint_over(p, style.glow, clamp01(mask_value(glow, x, y) * style.glow_strength) * fade);
            float t = clamp01(static_cast<float>(y - face_top) / static_cast<float>(face_bottom - face_top));
            paint_over(p, mix(style.face_top, style.face_bottom, t), mask_value(shape, x, y));
        }
    return cell;
}

static void write_metrics(const std::string &path, const std::vector<std::uint32_t> &points,
                          const std::vector<SheetGlyph> &glyphs, int height)
{
    std::ofstream out(path);
    out << "glyph count\n" << glyphs.size() << "\nglyph characters\n";
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        out << utf8_of(points[i]) << (i % 16 == 15 || i + 1 == glyphs.size() ? "\n" : " ");
    out << "pen advances\n";
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        out << glyphs[i].advance << (i % 16 == 15 || i + 1 == glyphs.size() ? "\n" : " ");
    out << "glyph rectangles\n";
    for (const SheetGlyph &glyph : glyphs)
        out << glyph.left << " 0 " << glyph.width << " " << height << "\n";
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void write_font_sheet(const std::string &font_path, int pixel_size, const GlyphStyle &style,
                      const std::vector<std::uint32_t> &points, const std::string &png_path,
                      const std::string &metrics_path)
{
    FaceHandle face = open_face(font_path, pixel_size);
    const int height = line_height(face.get()) + 2 * style.pad;
    const int baseline = style.pad + ascender(face.get());
    const int cap_top = baseline - static_cast<int>(face->size->metrics.y_ppem) * 3 / 4;
    std::vector<SheetGlyph> glyphs;
    std::vector<Image> cells;
    int sheet_width = glyph_gap;
    for (std::uint32_t point : points) {
        FT_GlyphSlot slot = render_glyph(face.get(), point);
        // The cell starts at the pen; a glyph reaching left of its pen is moved right to stay whole.
        int origin = style.pad_left + std::max(0, -slot->bitmap_left);
        int width = origin + slot->bitmap_left + static_cast<int>(slot->bitmap.width) + style.pad;
        Mask shape = make_mask(width, height);
        check_glyph_fits(slot, origin, baseline, shape, point);
        stamp_glyph(shape, slot, origin, baseline);
        cells.push_back(paint_glyph_cell(shape, style, cap_top, baseline));
        glyphs.push_back({sheet_width, width, static_cast<int>(slot->advance.x >> 6)});
        sheet_width += width + glyph_gap;
    }
    if (sheet_width > max_sheet_width)
        throw std::runtime_error(png_path + ": the glyph row is " + std::to_string(sheet_width) +
                                 " pixels wide, more than " + std::to_string(max_sheet_width));
    Image sheet = make_image(sheet_width, height, Pixel{0, 0, 0, 0});
    for (std::size_t i = 0; i < cells.size(); ++i)
        place_image(sheet, cells[i], glyphs[i].left, 0);
    write_png(png_path, sheet);
    write_metrics(metrics_path, points, glyphs, height);
}
