// Fuzzes the reader of a language's catalogue (.mo): any bytes load, as texts or as nothing, and
// no text read is longer than the file.
#include <cstddef>
#include <cstdint>

#include "core/language.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    write_input("kolvane.mo", data, size);
    for (const auto &[id, text] : read_catalogue(fuzz_program_dir() + "kolvane.mo"))
        if (id.size() >= size || text.size() >= size)
            fuzz_fail("a text of the catalogue is longer than its file");
    return 0;
}
