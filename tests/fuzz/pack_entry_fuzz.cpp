// Fuzzes the decoding of pack entries: the input is the one entry of a graphics pack and of a
// sound pack, loaded through the real texture, sample and music loaders into a real GL context
// and an opened (dummy) audio device. Needs an X display, as the game does.
#include <SDL.h>
#include <SDL_mixer.h>
#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/state.h"
#include "render/window.h"
#include "render/sprite.h"
#include "resources/audio.h"
#include "resources/pack.h"
#include "render/texture.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!std::getenv("DISPLAY"))
        fuzz_fail("no X display: run under xvfb-run");
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    fuzz_program_dir();
    media_dir = "media/";
    open_display("Kolvane", 800, 600, 0);
    open_audio();
    return 0;
}

// Every name of the pack answers with its only entry: the input.
static void write_pack(const char *stem, std::size_t size, const std::uint8_t *data)
{
    const std::string name(stem);
    write_input(name + ".pak", data, size);
    write_input(name + ".def", "entry 0 " + std::to_string(size) + "\nend 0 0\n");
}

// The harness frees what it made, so millions of inputs do not pile up textures and samples.
static void load_picture()
{
    static Sprite sprite;
    sprite = Sprite{};
    load_texture(sprite, media_dir, "back.jpg");
    if (sprite.texture != 0) {
        if (sprite.texture_width < sprite.image_width || sprite.texture_height < sprite.image_height)
            fuzz_fail("the texture is smaller than its image");
        glDeleteTextures(1, &sprite.texture);
    }
}

static void load_sounds()
{
    static SoundEffect effect;
    load_sound(effect, media_dir, "explosion.ogg");
    if (effect.chunk)
        Mix_FreeChunk(effect.chunk);
    effect.chunk = nullptr;
    static MusicTrack track;
    load_music(track, media_dir, "m1.ogg");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    write_pack("gfx", size, data);
    write_pack("msx", size, data);
    load_pack_index(gfx_pack, "gfx.pak", "gfx.def");
    load_pack_index(msx_pack, "msx.pak", "msx.def");
    load_picture();
    load_sounds();
    return 0;
}
