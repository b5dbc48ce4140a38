// Fuzzes the reading of a picture's header on its own: libjpeg's and libpng's header readers,
// fed from memory, on any bytes. A header that reads gives a size its decoder takes.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include "resources/picture.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const PictureHeader header = read_picture_header(data, size);
    if (header.format == PictureFormat::unknown)
        return 0;
    if (header.width == 0 || header.height == 0)
        fuzz_fail("a header read with a side of 0");
    const bool jpeg = header.format == PictureFormat::jpeg;
    if (jpeg && (header.width > JPEG_MAX_DIMENSION || header.height > JPEG_MAX_DIMENSION))
        fuzz_fail("a JPEG header read larger than libjpeg decodes");
    if (!jpeg && (header.width > PNG_USER_WIDTH_MAX || header.height > PNG_USER_HEIGHT_MAX))
        fuzz_fail("a PNG header read larger than libpng decodes");
    return 0;
}
