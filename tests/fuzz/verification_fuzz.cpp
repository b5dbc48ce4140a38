// Fuzzes the verification of a submitted game: any file read by the bounded reader is played
// again to a verdict without fault, and a second play gives the same verdict (the rules'
// state is reset between games). Each input is tried as it is and with a good checksum put
// after it, so that changed bytes get past the checksum to the fields and the frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/replay_file.h"
#include "game/replay_check.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    sync_saves = false;
    fuzz_program_dir();
    return 0;
}

// Games past a minute's frames are left out: their cost is the benchmark's, not the fuzzer's.
constexpr std::size_t longest_fuzzed_frames = 60 * 1000 / 16;

static void verify_twice(const std::vector<unsigned char> &bytes)
{
    std::string error;
    const std::optional<ReplayFile> replay = decode_replay(bytes, error);
    if (!replay || replay->frames.size() > longest_fuzzed_frames)
        return;
    const ReplayVerdict first = verify_replay(*replay);
    const ReplayVerdict second = verify_replay(*replay);
    if (first.matches != second.matches || first.frame != second.frame || first.field != second.field)
        fuzz_fail("one game verified twice with two verdicts");
    if (first.matches != first.field.empty())
        fuzz_fail("a verdict whose field does not agree with it");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    verify_twice(std::vector<unsigned char>(data, data + size));
    verify_twice(with_good_checksum(data, size));
    return 0;
}
