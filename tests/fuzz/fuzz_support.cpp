// Shared by the fuzz targets: a private program directory that each input is written into.
#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/controls.h"
#include "core/files.h"

static std::string made_dir;

static void remove_fuzz_dir()
{
    std::error_code ignored;
    std::filesystem::remove_all(made_dir, ignored);
}

const std::string &fuzz_program_dir()
{
    if (made_dir.empty()) {
        char pattern[] = "/tmp/kolvane-fuzz-XXXXXX";
        if (!mkdtemp(pattern))
            fuzz_fail("cannot make a temporary directory");
        made_dir = std::string(pattern) + "/";
        std::atexit(remove_fuzz_dir);
    }
    program_dir = made_dir;
    settings_path = made_dir + "opt.dat";
    scores_path = made_dir + "dex.dll";
    controls_path = made_dir + "controls.dat";
    return made_dir;
}

void write_input(const std::string &name, const std::uint8_t *data, std::size_t size)
{
    std::ofstream out(fuzz_program_dir() + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    if (!out)
        fuzz_fail("cannot write the input file");
}

void write_input(const std::string &name, const std::string &text)
{
    write_input(name, reinterpret_cast<const std::uint8_t *>(text.data()), text.size());
}

void fuzz_fail(const char *what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

std::vector<unsigned char> with_good_checksum(const std::uint8_t *data, std::size_t size)
{
    std::vector<unsigned char> sealed(data, data + size);
    std::uint32_t hash = 2166136261u;
    for (unsigned char byte : sealed)
        hash = (hash ^ byte) * 16777619u;
    for (int i = 0; i < 4; ++i)
        sealed.push_back(static_cast<unsigned char>(hash >> (8 * i)));
    return sealed;
}
