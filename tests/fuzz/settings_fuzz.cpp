// Fuzzes the reader of "opt.dat": any bytes load, and what was loaded saves and reads back the same.
#include <cstddef>
#include <cstdint>

#include "core/files.h"
#include "tests/fuzz/fuzz_support.h"

static bool same(const Settings &a, const Settings &b)
{
    return a.fullscreen == b.fullscreen && a.music_off == b.music_off && a.sound_off == b.sound_off
        && a.effects_off == b.effects_off;
}

// Saves here need not reach the disk, which lets many times more inputs through a second.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    sync_saves = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    write_input("opt.dat", data, size);
    Settings loaded{7, 7, 7, 7};
    load_settings(loaded);
    save_settings(loaded);
    Settings again{7, 7, 7, 7};
    load_settings(again);
    if (!same(loaded, again))
        fuzz_fail("the saved settings read back differently");
    return 0;
}
