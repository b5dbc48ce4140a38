// Fuzzes the reader of "controls.dat": any bytes load, what was loaded keeps every rule of the
// controls, and it saves and reads back the same.
#include <cstddef>
#include <cstdint>

#include "core/controls.h"
#include "core/files.h"
#include "tests/fuzz/fuzz_support.h"

static bool same(const Controls &a, const Controls &b)
{
    for (int i = 0; i < action_count; ++i)
        if (a.keys[i] != b.keys[i] || a.pads[i] != b.pads[i])
            return false;
    return true;
}

// Each key can be bound and no two actions share a key or a pad input; the menu has Back.
static bool keeps_the_rules(const Controls &bound)
{
    for (int a = 0; a < action_count; ++a) {
        if (!key_can_be_bound(bound.keys[a]) || bound.pads[a] < 0 || bound.pads[a] >= pad_inputs)
            return false;
        for (int b = a + 1; b < action_count; ++b)
            if (bound.keys[a] == bound.keys[b] || bound.pads[a] == bound.pads[b])
                return false;
    }
    return bound.pads[action_menu] == pad_back;
}

// Saves here need not reach the disk, which lets many times more inputs through a second.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    sync_saves = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    write_input("controls.dat", data, size);
    Controls loaded{};
    load_controls(loaded);
    if (!keeps_the_rules(loaded))
        fuzz_fail("the controls read break their rules");
    save_controls(loaded);
    Controls again{};
    load_controls(again);
    if (!same(loaded, again))
        fuzz_fail("the saved controls read back differently");
    return 0;
}
