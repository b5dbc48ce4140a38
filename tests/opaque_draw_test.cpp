// The background pictures drawn without blending give the very pixels the blended draw gives.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/state.h"
#include "render/sprite.h"
#include "resources/pack.h"
#include "render/texture.h"
#include "tests/support/test_support.h"

namespace {

// The build's generated pictures, or a generator run of this test's own when the build makes no media.
std::string pictures_folder(const TempDir &dir)
{
    const std::string built = std::string(BINARY_DIR) + "/media-out/pictures/";
    if (file_exists(built + "back.jpg"))
        return built;
    std::filesystem::create_directories(dir.path + "generated");
    const std::string command = std::string(BINARY_DIR) + "/tools/gen_pictures " + dir.path + "generated";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return dir.path + "generated/";
}

std::vector<unsigned char> window_pixels()
{
    std::vector<unsigned char> pixels(800 * 600 * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// A copy of the sprite's texture under a new name of which the loader said nothing, so that it
// is drawn under the caller's blending like any picture with an alpha channel.
Sprite blended_twin(const Sprite &sprite)
{
    std::vector<unsigned char> texels(static_cast<size_t>(sprite.texture_width) * sprite.texture_height * 4);
    glBindTexture(GL_TEXTURE_2D, sprite.texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    Sprite twin = sprite;
    glGenTextures(1, &twin.texture);
    glBindTexture(GL_TEXTURE_2D, twin.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, sprite.texture_width, sprite.texture_height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    return twin;
}

// The picture drawn over a magenta window in the given colour and blend function: anything
// that let the window through would show as magenta in the result.
std::vector<unsigned char> drawn_over_magenta(Sprite &sprite, const float colour[4], GLenum destination)
{
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0.5f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, destination);
    glColor4fv(colour);
    sprite_draw(sprite, false);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    return window_pixels();
}

class OpaqueDrawTest : public ::testing::Test {
protected:
    TempDir dir;

    void SetUp() override
    {
        open_test_window();
        std::filesystem::create_directory(dir.path + "media");
        for (const char *name : {"back.jpg", "intro.jpg"})
            std::filesystem::copy_file(pictures_folder(dir) + name, dir.path + "media/" + name);
        write_file(dir.path + "gfx.def", "end 0 0\n");
        load_pack_index(gfx_pack, "gfx.pak", "gfx.def");
    }
};

struct DrawCase {
    const char *picture;
    float colour[4];
    GLenum destination;
    bool shows_window;  // the magenta window shows through somewhere
};

// Opaque white and opaque tints under the usual blend function take the unblended draw and must
// match the blended twin pixel for pixel; a translucent colour and an added picture stay blended.
TEST_F(OpaqueDrawTest, MatchesTheBlendedDrawPixelForPixel)
{
    const DrawCase cases[] = {
        {"back.jpg", {1, 1, 1, 1}, GL_ONE_MINUS_SRC_ALPHA, false},
        {"intro.jpg", {1, 1, 1, 1}, GL_ONE_MINUS_SRC_ALPHA, false},
        {"back.jpg", {0.5f, 0.8f, 1, 1}, GL_ONE_MINUS_SRC_ALPHA, false},
        {"back.jpg", {1, 1, 1, 0.5f}, GL_ONE_MINUS_SRC_ALPHA, true},
        {"intro.jpg", {1, 1, 1, 1}, GL_ONE, true},
    };
    for (const DrawCase &c : cases) {
        SCOPED_TRACE(c.picture);
        Sprite picture{};
        media_dir = "media/";
        load_texture(picture, media_dir, c.picture);
        ASSERT_EQ(picture.image_width, 800);
        Sprite twin = blended_twin(picture);
        const std::vector<unsigned char> drawn = drawn_over_magenta(picture, c.colour, c.destination);
        const std::vector<unsigned char> blended = drawn_over_magenta(twin, c.colour, c.destination);
        size_t differing = 0;
        for (size_t i = 0; i < drawn.size(); i += 4)
            differing += drawn[i] != blended[i] || drawn[i + 1] != blended[i + 1] || drawn[i + 2] != blended[i + 2];
        EXPECT_EQ(differing, 0u);
        // The same draw with the window taken away: where it differs, the window showed through.
        const std::vector<unsigned char> alone = drawn_over_magenta(picture, c.colour, GL_ZERO);
        const size_t centre = (static_cast<size_t>(300) * 800 + 400) * 4;
        EXPECT_EQ(c.shows_window, drawn[centre] != alone[centre] || drawn[centre + 1] != alone[centre + 1] ||
                                      drawn[centre + 2] != alone[centre + 2]);
    }
}

}  // namespace
