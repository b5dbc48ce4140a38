// Shared by the fuzz targets: a private program directory that each input is written into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Creates the directory on first use (removed again at exit) and makes it program_dir, with
// settings_path, scores_path and controls_path inside it. Returns it with its trailing '/'.
const std::string &fuzz_program_dir();

// Writes the bytes as the file program_dir + name, replacing what was there.
void write_input(const std::string &name, const std::uint8_t *data, std::size_t size);
void write_input(const std::string &name, const std::string &text);

// The bytes with a good checksum of the game's files put after them (FNV-1a of everything
// before it), so that changed bytes get past the checksum to the fields.
std::vector<unsigned char> with_good_checksum(const std::uint8_t *data, std::size_t size);

// Aborts with a message, so libFuzzer records the input as a crash.
void fuzz_fail(const char *what);
