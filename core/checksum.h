// The 32-bit FNV-1a checksum: the replay files', and the one by which the browser's game knows a picture decoded ahead.
#pragma once

#include <cstddef>
#include <cstdint>

std::uint32_t fnv1a(const unsigned char *bytes, std::size_t size);
