// Fuzzes the reader of replay files: any bytes are refused with a reason or read, and what is
// read writes and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/replay_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    sync_saves = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    write_input("last.rpl", data, size);
    std::string error;
    const std::optional<ReplayFile> replay = load_replay(fuzz_program_dir() + "last.rpl", error);
    if (!replay) {
        if (error.empty())
            fuzz_fail("a replay refused without a reason");
        return 0;
    }
    if (replay->checks.size() != replay->frames.size() / check_interval || replay->colours.size() % 4 != 0)
        fuzz_fail("a replay read with checks or colours that do not fit its frames");
    const std::string again = encode_replay(*replay);
    const std::optional<ReplayFile> back =
        decode_replay(std::vector<unsigned char>(again.begin(), again.end()), error);
    if (!back || back->frames != replay->frames || back->colours != replay->colours || back->checks != replay->checks
        || back->name != replay->name || back->score != replay->score)
        fuzz_fail("a replay read back differently once written");
    return 0;
}
