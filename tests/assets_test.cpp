// The asset catalogue: every picture and font loaded, the cell set-ups, reloading after a new window.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

#include "core/files.h"
#include "core/log.h"
#include "core/state.h"
#include "render/window.h"
#include "render/assets.h"
#include "resources/pack.h"
#include "tests/support/test_support.h"

static const std::string fixtures = SOURCE_DIR "/tests/fixtures/";

static const char *const metrics = "glyph count 2\nglyph list A B\npen advance 9 10\n"
                                   "glyph rects 0 0 8 16  8 0 9 16\n";

// Loose files in "media/": klocki.jpg is a 256 x 256 sheet whose top-left 32 x 32 cell is red
// and the rest blue; wybuch.png likewise a 128 x 128 sheet with a red top-left 64 x 64 cell.
class AssetsTest : public ::testing::Test {
protected:
    TempDir dir;

    void SetUp() override
    {
        open_test_window();
        media_dir = "media/";
        std::filesystem::create_directory(dir.path + "media");
        const std::pair<const char *, const char *> media[] = {
            {"plain_800x600.jpg", "back.jpg"},     {"rect_100x50.jpg", "intro.jpg"},
            {"quadrants_64.png", "font1.png"},     {"half_clear_100x50.png", "bobcat36.png"},
            {"sheet_256.jpg", "klocki.jpg"},       {"dot_1x1.png", "posw.png"},
            {"dot_1x1.png", "particle.png"},       {"quadrants_64.png", "particle2.png"},
            {"cell_sheet_128.png", "wybuch.png"},
        };
        for (const auto &[fixture, name] : media)
            std::filesystem::copy_file(fixtures + fixture, dir.path + "media/" + name);
        write_file(dir.path + "font1.txt", metrics);
        write_file(dir.path + "bobcat36.txt", metrics);
        write_file(dir.path + "gfx.def", "end 0 0\n");
        load_pack_index(gfx_pack, "gfx.pak", "gfx.def");
        log_stream.close();
        open_log();
    }

    std::vector<std::string> log_lines()
    {
        log_stream.flush();
        std::istringstream text(read_whole_file(log_path));
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }
};

static std::vector<const Sprite *> catalogue()
{
    return {&back_sprite,  &intro_sprite,    &font1.sheet,      &bobcat36.sheet,  &tiles_sprite,
            &glow_sprite,  &particle_sprite, &particle2_sprite, &explosion_sprite};
}

static const std::vector<std::string> loaded_lines = {
    "Texture back.jpg loading ok",     "Texture intro.jpg loading ok",
    "Texture font1.png loading ok",    "Texture bobcat36.png loading ok",
    "Texture klocki.jpg loading ok",   "Texture posw.png loading ok",
    "Texture particle.png loading ok", "Texture particle2.png loading ok",
    "Texture wybuch.png loading ok",
};

static bool all_textures_live()
{
    for (const Sprite *sprite : catalogue()) {
        if (!glIsTexture(sprite->texture))
            return false;
    }
    return true;
}

TEST_F(AssetsTest, LoadsEveryPictureAndBothFonts)
{
    load_assets();
    EXPECT_EQ(log_lines(), loaded_lines);
    std::set<GLuint> names;
    for (const Sprite *sprite : catalogue())
        names.insert(sprite->texture);
    EXPECT_EQ(names.size(), 9u);
    EXPECT_TRUE(all_textures_live());

    EXPECT_EQ(font1.space_width, 12);
    EXPECT_EQ(bobcat36.space_width, 16);
    EXPECT_EQ(bobcat36.advance[1], 10);
    EXPECT_EQ(back_sprite.width, 800);
    EXPECT_FLOAT_EQ(back_sprite.v_bottom, 0.5859375f);
    EXPECT_EQ(explosion_sprite.width, 64);
    EXPECT_EQ(explosion_sprite.src_right, 64);

    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
}

// Each cell sprite shows the top-left cell of its sheet (red; the rest of the sheet is blue) at
// the cell's size, and nothing beyond it: klocki.jpg is 256 x 256 with 32 x 32 cells,
// wybuch.png 128 x 128 with 64 x 64 cells.
TEST_F(AssetsTest, CellSpritesShowTheTopLeftCellOfTheirSheets)
{
    load_assets();
    struct Case {
        Sprite *sprite;
        int cell;
        float cell_fraction;  // of the texture, in both directions
    };
    for (const Case &c : {Case{&tiles_sprite, 32, 0.125f}, Case{&explosion_sprite, 64, 0.5f}}) {
        SCOPED_TRACE(c.cell);
        Sprite &sprite = *c.sprite;
        EXPECT_EQ(sprite.width, c.cell);
        EXPECT_EQ(sprite.height, c.cell);
        EXPECT_EQ(sprite.src_left, 0);
        EXPECT_EQ(sprite.src_top, 0);
        EXPECT_EQ(sprite.src_right, c.cell);
        EXPECT_EQ(sprite.src_bottom, c.cell);
        EXPECT_EQ(sprite.u_left, 0);
        EXPECT_EQ(sprite.v_top, 0);
        EXPECT_FLOAT_EQ(sprite.u_right, c.cell_fraction);
        EXPECT_FLOAT_EQ(sprite.v_bottom, c.cell_fraction);

        clear_test_window();
        sprite.x = 200;
        sprite.y = 200;
        sprite_draw(sprite, false);
        for (const int at : {203, 200 + c.cell / 2, 200 + c.cell - 4}) {
            const Rgba p = read_screen_pixel(at, at);
            EXPECT_GT(p.r, 200) << at;
            EXPECT_LT(p.b, 60) << at;
        }
        const Rgba beyond = read_screen_pixel(200 + c.cell + 6, 200 + c.cell + 6);
        EXPECT_EQ(beyond.r + beyond.g + beyond.b, 0) << "nothing drawn past the cell";
    }
}

// The new window has a new GL context: every texture is gone until the catalogue runs again.
TEST_F(AssetsTest, ReloadAfterNewWindowGivesFreshTexturesAndLogLines)
{
    load_assets();
    tiles_sprite.x = 300;
    sprite_draw_frame(tiles_sprite, 9, false);
    write_file(dir.path + "font1.txt", "glyph count 1\nglyph list A\npen advance 42\nglyph rects 0 0 1 1\n");

    keep_gl_driver_loaded();
    recreate_window("Kolvane", 0);
    EXPECT_FALSE(all_textures_live());
    load_assets();
    EXPECT_TRUE(all_textures_live());

    std::vector<std::string> expected = loaded_lines;
    expected.insert(expected.end(), loaded_lines.begin(), loaded_lines.end());
    EXPECT_EQ(log_lines(), expected);
    EXPECT_EQ(tiles_sprite.x, 0);
    EXPECT_EQ(tiles_sprite.src_left, 0);
    EXPECT_EQ(tiles_sprite.src_bottom, 32);
    EXPECT_EQ(font1.advance[0], 42);
}

TEST_F(AssetsTest, MissingPictureIsLoggedAndTheRestStillLoad)
{
    glow_sprite = Sprite{};
    std::filesystem::remove(dir.path + "media/posw.png");
    load_assets();
    std::vector<std::string> expected = loaded_lines;
    expected[5] = "Texture posw.png ERROR";
    EXPECT_EQ(log_lines(), expected);
    EXPECT_EQ(glow_sprite.texture, 0u);
    EXPECT_EQ(glow_sprite.width, 0);
    EXPECT_NE(particle_sprite.texture, 0u);
    EXPECT_NE(explosion_sprite.texture, 0u);
}
