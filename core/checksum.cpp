// The 32-bit FNV-1a checksum.
#include "core/checksum.h"

std::uint32_t fnv1a(const unsigned char *bytes, std::size_t size)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}
