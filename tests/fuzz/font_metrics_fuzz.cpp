// Fuzzes the reader of a font metrics file: any bytes load, and every character can then be measured.
#include <cstddef>
#include <cstdint>
#include <string>

#include "render/font.h"
#include "tests/fuzz/fuzz_support.h"

static std::string every_byte()
{
    std::string text;
    for (int c = 1; c < 256; ++c)
        text += static_cast<char>(c);
    return text;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::string text = every_byte();
    write_input("font.txt", data, size);
    static Font font;
    font = Font{};
    font.sheet.height = 32;
    load_font_metrics(font, "font.txt", 12);
    if (font.glyph_count < 0 || font.glyph_count > font_glyphs)
        fuzz_fail("glyph count outside 0..255");
    if (font.scale_x != 1 || font.scale_y != 1 || font.space_width != 12)
        fuzz_fail("the scale or the space width was not set");
    text_width(font, text);
    // A reload over the same record, as after a window re-creation.
    load_font_metrics(font, "font.txt", 16);
    text_width(font, text);
    return 0;
}
