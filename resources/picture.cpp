// Decoding the game's JPEG and PNG pictures, from the graphics pack or "media/", into RGBA pixels.
#include "resources/picture.h"

#include <climits>
#include <limits>
#include <optional>
#include <vector>

#include "core/files.h"
#include "core/read_file.h"
#include "resources/pack.h"
#include "resources/platform.h"

// Twice the widest texture the game ships: the font sheets, 1945 pixels wide, 2048 padded.
constexpr unsigned largest_picture_side = 4096;

// Mended: a side was held against GL's limit alone, and without the padding to a power of two,
// so a JPEG of a few hundred bytes declaring 16383 x 16383 was decoded whole (seconds and more
// than a gigabyte) and only then refused, and one of 8192 x 8192 was taken. Now a side may not
// pass 4096, nor its padded texture GL's limit, and that is settled before any decoding.
static bool side_fits(unsigned side, int max_side)
{
    return side <= largest_picture_side && power_of_two_at_least(static_cast<int>(side)) <= max_side;
}

static bool fits(const PictureHeader &header, int max_side)
{
    return header.format != PictureFormat::unknown && side_fits(header.width, max_side)
        && side_fits(header.height, max_side);
}

// Mended: a picture reaches its decoder only when its decoder's own library has read its
// size from the header and the size fits; the hand-written JPEG walk read a JPEG without a
// frame header as 0 x 0 and stepped through the markers differently from libjpeg, so a
// picture could pass it and make the decoder allocate a surface of billions of bytes. Only
// JPEG and PNG are decoded (the other formats SDL_image knows are not needed by the game),
// and a PNG only when its chunks lie inside the bytes (read_picture_header).
static Picture decode_bytes(const std::vector<unsigned char> &bytes, int max_side)
{
    if (bytes.empty() || bytes.size() > INT_MAX)
        return Picture{};
    const PictureHeader header = read_picture_header(bytes.data(), bytes.size());
    if (!fits(header, max_side))
        return Picture{};
    return decode_fitting_picture(bytes, header);
}

// A loose picture is read as long as the file really is; one that is not a regular file (a
// pipe, a device such as /dev/zero, a folder) gives nothing.
static std::vector<unsigned char> read_loose_file(const std::string &path)
{
    return read_file(path, std::numeric_limits<std::size_t>::max()).value_or(std::vector<unsigned char>());
}

// A pack with entries answers every name; the loose file is used only when the pack is empty.
Picture decode_picture(const std::string &folder, const std::string &name, int max_side)
{
    if (gfx_pack.entry_count == 0)
        return decode_bytes(read_loose_file(program_dir + folder + name), max_side);
    return decode_bytes(read_pack_entry(gfx_pack, find_pack_entry(gfx_pack, name)), max_side);
}
