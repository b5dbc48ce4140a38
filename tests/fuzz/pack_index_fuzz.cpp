// Fuzzes the reader of a pack index (".def"): any bytes load, lookups stay inside the pack, and an
// entry is read whole from a small data file or not at all.
#include <cstddef>
#include <cstdint>
#include <string>

#include "resources/pack.h"
#include "tests/fuzz/fuzz_support.h"

// Each input becomes the index of a fixed 64-byte data file in which the byte at position n has
// the value n, so the bytes of an entry show where they were read from. Once the index is loaded,
// the entries found by name and entry 0 go through check_read, which holds them against the offset
// and size in the index.
constexpr int pak_size = 64;

static void check_read(const PackIndex &pack, int entry)
{
    const std::vector<unsigned char> bytes = read_pack_entry(pack, entry);
    if (bytes.empty())
        return;
    const std::int64_t offset = pack.entry_offsets[entry];
    if (static_cast<std::int64_t>(bytes.size()) != pack.entry_sizes[entry] || offset < 0
        || offset + static_cast<std::int64_t>(bytes.size()) > pak_size)
        fuzz_fail("an entry was read outside its range");
    // With offset 10 and size 3 the bytes must be 10, 11 and 12.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != static_cast<unsigned char>(offset + i))
            fuzz_fail("an entry holds other bytes than its range");
    }
}

static std::string counting_bytes()
{
    std::string bytes;
    for (int i = 0; i < pak_size; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::string pak = counting_bytes();
    write_input("fuzz.pak", pak);
    write_input("fuzz.def", data, size);
    // Static, so each load starts from what the previous input left here.
    static PackIndex pack;
    load_pack_index(pack, "fuzz.pak", "fuzz.def");
    if (pack.entry_count < 0 || pack.entry_count > pack_capacity)
        fuzz_fail("entry count outside 0..1000");
    // In an empty pack no answer could pass the range check below, and entry 0 does not exist.
    if (pack.entry_count == 0)
        return 0;
    for (const char *name : {"back.jpg", "m1.ogg", "end", ""}) {
        const int entry = find_pack_entry(pack, name);
        // A name the index lacks must still give an index from 0 to entry_count - 1.
        if (entry < 0 || entry >= pack.entry_count)
            fuzz_fail("a lookup answered outside the pack");
        check_read(pack, entry);
    }
    check_read(pack, 0);
    return 0;
}
