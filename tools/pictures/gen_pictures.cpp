// gen_pictures OUT_DIR [FONT_DIR]: paints every picture, font sheet and desktop icon of the game into OUT_DIR;
// gen_pictures --glyphs OUT_DIR LL.po [FONT_DIR]: the menu font's sheet of a language's own characters.
#include <exception>
#include <iostream>
#include <string>

#include "pictures.h"
#include "text.h"

#ifndef DEJAVU_DIR
#define DEJAVU_DIR "/usr/share/fonts/truetype/dejavu"
#endif

// JPEG quality for the backgrounds and the square sheet: high enough that edges stay clean.
static constexpr int jpeg_quality = 94;

// Labels and menu text: light, slightly cool letters with a soft shadow so they read on any part of a background.
static const GlyphStyle label_style{rgb(0xffffff), rgb(0xc8d0ff), rgb(0x8a9cff, 1.0f), 1.6f, 0.35f, 0.75f, 1, 3};
// Counter numbers: warm digits with an amber glow.
static const GlyphStyle number_style{rgb(0xffffff), rgb(0xffd27a), rgb(0xffa030, 1.0f), 1.8f, 0.6f, 0.6f, 1, 3};

// The sizes of the desktop icons, in pixels, then those of the installed web app's.
static const int icon_sizes[] = {16, 32, 48, 64, 128, 256, 192, 512};

static void write_pictures(const std::string &out, const std::string &font_dir)
{
    write_jpeg(out + "/back.jpg", make_play_background(), jpeg_quality);
    write_jpeg(out + "/intro.jpg", make_menu_background(FontFiles{font_dir + "/DejaVuSans-Bold.ttf"}), jpeg_quality);
    write_jpeg(out + "/klocki.jpg", make_square_sheet(), 97);
    write_png(out + "/wybuch.png", make_explosion_sheet());
    write_png(out + "/posw.png", make_glow());
    write_png(out + "/particle.png", make_spark());
    write_png(out + "/particle2.png", make_star());
    write_font_sheet(font_dir + "/DejaVuSansCondensed-Bold.ttf", 30, number_style, font_characters,
                     out + "/font1.png", out + "/font1.txt");
    write_font_sheet(font_dir + "/DejaVuSansCondensed-Bold.ttf", 30, label_style, font_characters,
                     out + "/bobcat36.png", out + "/bobcat36.txt");
    for (int size : icon_sizes)
        write_png(out + "/icon-" + std::to_string(size) + ".png", make_icon(size));
    write_png(out + "/icon-maskable-512.png", make_maskable_icon(512));
}

// bobcat36-LL.png and bobcat36-LL.txt for po/LL.po, in bobcat36's face and style.
static void write_language_glyphs(const std::string &out, const std::string &po_path, const std::string &font_dir)
{
    const std::string file = po_path.substr(po_path.find_last_of('/') + 1);
    const std::string name = out + "/bobcat36-" + file.substr(0, file.rfind(".po"));
    write_font_sheet(font_dir + "/DejaVuSansCondensed-Bold.ttf", 30, label_style, catalogue_characters(po_path),
                     name + ".png", name + ".txt");
}

int main(int argc, char **argv)
{
    if (argc >= 4 && argc <= 5 && std::string(argv[1]) == "--glyphs") {
        try {
            write_language_glyphs(argv[2], argv[3], argc == 5 ? argv[4] : DEJAVU_DIR);
        } catch (const std::exception &error) {
            std::cerr << "gen_pictures: " << error.what() << "\n";
            return 1;
        }
        return 0;
    }
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: gen_pictures OUT_DIR [FONT_DIR]\n"
                     "       gen_pictures --glyphs OUT_DIR LL.po [FONT_DIR]\n"
                     "  writes back.jpg intro.jpg klocki.jpg wybuch.png posw.png particle.png particle2.png\n"
                     "  font1.png font1.txt bobcat36.png bobcat36.txt and the icons icon-16.png to icon-256.png, icon-192.png, icon-512.png and icon-maskable-512.png\n"
                     "  into OUT_DIR (which must exist);\n"
                     "  FONT_DIR holds the DejaVu TrueType fonts (default " DEJAVU_DIR ");\n"
                     "  --glyphs writes bobcat36-LL.png and bobcat36-LL.txt, the characters of LL.po beyond ASCII\n";
        return 2;
    }
    try {
        write_pictures(argv[1], argc == 3 ? argv[2] : DEJAVU_DIR);
    } catch (const std::exception &error) {
        std::cerr << "gen_pictures: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
