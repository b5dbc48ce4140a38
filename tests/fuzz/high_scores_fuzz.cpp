// Fuzzes the reader of "dex.dll": any bytes load, no name longer than the name entry makes,
// and the table saves and reads back exactly, whatever names the file held.
#include <cstddef>
#include <cstdint>

#include "core/files.h"
#include "tests/fuzz/fuzz_support.h"

static bool same(const HighScoreEntry &a, const HighScoreEntry &b)
{
    return a.name == b.name && a.level == b.level && a.time == b.time && a.score == b.score;
}

// Saves here need not reach the disk, which lets many times more inputs through a second.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    sync_saves = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    write_input("dex.dll", data, size);
    static HighScoreTable loaded;
    static HighScoreTable again;
    load_high_scores(loaded);
    save_high_scores(loaded);
    load_high_scores(again);
    for (int i = 0; i < 10; ++i) {
        if (!same(loaded.entries[i], again.entries[i]))
            fuzz_fail("the saved high-score table read back differently");
        if (loaded.entries[i].name.size() > longest_name)
            fuzz_fail("a name read longer than the name entry allows");
    }
    // Whatever was read, a new result still goes in at its place.
    const int score = loaded.entries[9].score;
    if (score < 2147483647) {
        insert_high_score(loaded, HighScoreEntry{"new", 1, 1, score + 1});
        if (!score_qualifies(again, score + 1))
            fuzz_fail("a score above the tenth does not qualify");
    }
    return 0;
}
