// Fuzzes the reader of a font metrics file: any bytes load, every character can then be
// measured, and every glyph drawn (into a real GL context, so it needs an X display, as the
// game does).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "render/font.h"
#include "render/window.h"
#include "resources/audio.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!std::getenv("DISPLAY"))
        fuzz_fail("no X display: run under xvfb-run");
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    fuzz_program_dir();
    open_display("Kolvane", 800, 600, 0);
    open_audio();
    return 0;
}

static std::string every_byte()
{
    std::string text;
    for (int c = 1; c < 256; ++c)
        text += static_cast<char>(c);
    return text;
}

// A space and one character for each glyph the map reaches: every glyph rectangle a
// character can show is drawn once (drawing all 255 characters makes the run three times slower).
static std::string one_of_each_glyph(const Font &font)
{
    std::string text = " ";
    bool seen[font_glyphs] = {};
    for (int c = 1; c < font_glyphs; ++c) {
        const int glyph = font.char_map[c];
        if (c != ' ' && !seen[glyph]) {
            seen[glyph] = true;
            text += static_cast<char>(c);
        }
    }
    return text;
}

// Measures every character, then draws a line centred as the screens do and hit-tests it.
static void measure_and_draw(Font &font)
{
    static const std::string all = every_byte();
    text_width(font, all);
    draw_centred(font, one_of_each_glyph(font), 400, 100);
    text_hit(font, 400, 110);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    write_input("font.txt", data, size);
    static Font font;
    font = Font{};
    // The sheet as the texture loader leaves a 200 x 32 font picture.
    font.sheet.image_width = 200;
    font.sheet.image_height = 32;
    font.sheet.texture_width = 256;
    font.sheet.texture_height = 32;
    font.sheet.height = 32;
    load_font_metrics(font, "font.txt", 12);
    if (font.glyph_count < 0 || font.glyph_count > font_glyphs)
        fuzz_fail("glyph count outside 0..255");
    if (font.scale_x != 1 || font.scale_y != 1 || font.space_width != 12)
        fuzz_fail("the scale or the space width was not set");
    measure_and_draw(font);
    // A reload over the same record, as after a window re-creation.
    load_font_metrics(font, "font.txt", 16);
    measure_and_draw(font);
    return 0;
}
