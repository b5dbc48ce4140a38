// Fuzzes the reader of replay files: any bytes are refused with a reason or read, and what is
// read writes and reads back the same (in the format written: the seed, and no colours). Each input is tried as it is, through the file, and with
// a good checksum put after it, so that changed bytes get past the checksum to the fields.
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

static void check_read_back(const std::optional<ReplayFile> &replay, const std::string &error)
{
    if (!replay) {
        if (error.empty())
            fuzz_fail("a replay refused without a reason");
        return;
    }
    if (replay->checks.size() != replay->frames.size() / check_interval || replay->colours.size() % 4 != 0)
        fuzz_fail("a replay read with checks or colours that do not fit its frames");
    const std::string again = encode_replay(*replay);
    std::string again_error;
    const std::optional<ReplayFile> back =
        decode_replay(std::vector<unsigned char>(again.begin(), again.end()), again_error);
    if (!back || back->version != replay_format_version || back->seed != replay->seed || !back->colours.empty()
        || back->frames != replay->frames || back->checks != replay->checks || back->name != replay->name
        || back->score != replay->score)
        fuzz_fail("a replay read back differently once written");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    write_input("last.rpl", data, size);
    std::string error;
    check_read_back(load_replay(fuzz_program_dir() + "last.rpl", error), error);
    std::vector<unsigned char> sealed(data, data + size);
    std::uint32_t hash = 2166136261u;
    for (unsigned char byte : sealed)
        hash = (hash ^ byte) * 16777619u;
    for (int i = 0; i < 4; ++i)
        sealed.push_back(static_cast<unsigned char>(hash >> (8 * i)));
    check_read_back(decode_replay(sealed, error), error);
    return 0;
}
