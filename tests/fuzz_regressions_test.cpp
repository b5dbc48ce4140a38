// Inputs the fuzz targets found, each cut down to the smallest that showed its fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/log.h"
#include "core/state.h"
#include "render/sprite.h"
#include "resources/pack.h"
#include "render/texture.h"
#include "tests/support/test_support.h"

static const std::string fixtures = SOURCE_DIR "/tests/fixtures/";

// The 1 x 1 PNG of the fixtures up to the end of its header chunk, then what the case adds.
static std::string png_after_header(const std::string &rest)
{
    return read_whole_file(fixtures + "dot_1x1.png").substr(0, 33) + rest;
}

static const std::string iend("\0\0\0\0IEND\xae\x42\x60\x82", 12);

struct PictureCase {
    const char *what;
    std::string bytes;
    bool loads;
};

// A chunk whose length runs past the end of the file made the PNG reader read the same stale
// chunk header for ever: the game hung at start-up. A picture larger than GL takes is refused
// from its header.
static const PictureCase picture_cases[] = {
    {"chunk longer than the file", png_after_header(std::string("\0\x80\0\x07tIME", 8)), false},
    {"chunk longer than the file before IEND", png_after_header(std::string("\0\0\x10\0tEXt", 8) + iend), false},
    {"no IEND", png_after_header(""), false},
    {"the whole PNG", read_whole_file(fixtures + "dot_1x1.png"), true},
    // A JPEG whose frame header claims 12900 x 64282 pixels: the decoder asked for a surface
    // of that size before reading any image data.
    {"JPEG frame taller than GL allows", read_whole_file(fixtures + "tall_frame_header.jpg"), false},
};

class DamagedPicture : public ::testing::TestWithParam<bool> {
protected:
    TempDir dir;

    void SetUp() override
    {
        open_test_window();
        std::filesystem::create_directory(dir.path + "media");
        log_stream.close();
        open_log();
        media_dir = "media/";
    }

    // The bytes as the picture's loose file or as the one entry of the graphics pack.
    void store(const std::string &bytes)
    {
        const bool packed = GetParam();
        if (packed) {
            write_file(dir.path + "gfx.pak", bytes);
            write_file(dir.path + "gfx.def", "pic.png 0 " + std::to_string(bytes.size()) + "\nend 0 0\n");
        } else {
            write_file(dir.path + "media/pic.png", bytes);
            write_file(dir.path + "gfx.def", "end 0 0\n");
        }
        load_pack_index(gfx_pack, "gfx.pak", "gfx.def");
    }
};

TEST_P(DamagedPicture, FailsWithItsLogLineInsteadOfHanging)
{
    for (const PictureCase &c : picture_cases) {
        SCOPED_TRACE(c.what);
        log_stream.close();
        open_log();
        store(c.bytes);
        Sprite sprite{};
        load_texture(sprite, media_dir, "pic.png");
        log_stream.flush();
        EXPECT_EQ(sprite.texture != 0, c.loads);
        EXPECT_EQ(read_whole_file(log_path), c.loads ? "Texture pic.png loading ok\n" : "Texture pic.png ERROR\n");
    }
}

INSTANTIATE_TEST_SUITE_P(PackAndLooseFile, DamagedPicture, ::testing::Values(true, false));
