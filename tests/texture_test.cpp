// Texture loading: power-of-two padding, texel contents, the pack-or-loose-file choice, the log.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "core/files.h"
#include "core/log.h"
#include "core/state.h"
#include "render/sprite.h"
#include "resources/pack.h"
#include "render/texture.h"
#include "resources/picture.h"
#include "tests/support/test_support.h"

// Loads pictures through load_texture and checks what comes out: the sprite's fields, the texels
// read back from GL and the exact text of the log. Each test gets its own program directory with
// an empty pack, so pictures come from the loose files in it until a test writes a pack. Small PNG
// and JPEG files are built byte by byte, so that sizes at the limit and damaged headers need no
// large fixtures. The header reader is tested alone on these bytes, and then through load_texture
// with decoders that only count their calls.
static const std::string fixtures = SOURCE_DIR "/tests/fixtures/";

// A program directory with a "media/" folder, a fresh log and an empty graphics pack.
class TextureTest : public ::testing::Test {
protected:
    // Built before SetUp runs, so program_dir already points here when the log and the pack index
    // are opened.
    TempDir dir;

    void SetUp() override
    {
        open_test_window();
        std::filesystem::create_directory(dir.path + "media");
        // The stream is shared by all tests, so it is closed before open_log opens it for this
        // directory.
        log_stream.close();
        open_log();
        media_dir = "media/";
        // An index with only its end line is an empty pack, and names are then looked up as loose
        // files. The file must exist: without it every load fails.
        write_file(dir.path + "gfx.def", "end 0 0\n");
        load_pack_index(gfx_pack, "gfx.pak", "gfx.def");
    }

    // copy_file throws if the target exists, so a test can add each name only once.
    void add_media(const std::string &fixture, const std::string &name)
    {
        std::filesystem::copy_file(fixtures + fixture, dir.path + "media/" + name);
    }

    std::string log_text()
    {
        // Lines still in the stream's buffer would be missing from the file read next.
        log_stream.flush();
        return read_whole_file(log_path);
    }
};

// The bound texture's texels, row 0 first.
static std::vector<Rgba> texels(const Sprite &sprite)
{
    std::vector<Rgba> pixels(static_cast<std::size_t>(sprite.texture_width) * sprite.texture_height);
    // The sprite's texture stays bound after the call.
    glBindTexture(GL_TEXTURE_2D, sprite.texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Asks about whichever texture is bound at the time, so the caller must have the right one bound.
static GLint texture_parameter(GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

static GLint level_parameter(GLenum name)
{
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
    return value;
}

// The last two are the part of the padded texture that the image fills.
struct SizeCase {
    const char *fixture;
    int image_width, image_height, texture_width, texture_height;
    float u_right, v_bottom;
};

TEST_F(TextureTest, PadsToPowersOfTwoAndShowsTheWholeImage)
{
    // Each side is rounded up on its own to a power of two, and a side that is one already stays.
    // 100 becomes 128, and 100 / 128 = 0.78125; 600 is over 512, so it becomes 1024, and 600 /
    // 1024 = 0.5859375.
    const SizeCase cases[] = {
        {"rect_100x50.jpg", 100, 50, 128, 64, 0.78125f, 0.78125f},
        {"quadrants_64.png", 64, 64, 64, 64, 1, 1},
        {"plain_800x600.jpg", 800, 600, 1024, 1024, 0.78125f, 0.5859375f},
        {"dot_1x1.png", 1, 1, 1, 1, 1, 1},
    };
    for (const SizeCase &c : cases) {
        SCOPED_TRACE(c.fixture);
        add_media(c.fixture, c.fixture);
        Sprite sprite{};
        // Values left from an earlier use, which a successful load must reset.
        sprite.x = 5;
        sprite.flip_x = 1;
        sprite.src_left = 3;
        load_texture(sprite, media_dir, c.fixture);
        ASSERT_NE(sprite.texture, 0u);
        EXPECT_EQ(sprite.image_width, c.image_width);
        EXPECT_EQ(sprite.image_height, c.image_height);
        EXPECT_EQ(sprite.texture_width, c.texture_width);
        EXPECT_EQ(sprite.texture_height, c.texture_height);
        EXPECT_EQ(sprite.u_left, 0);
        EXPECT_EQ(sprite.v_top, 0);
        EXPECT_FLOAT_EQ(sprite.u_right, c.u_right);
        EXPECT_FLOAT_EQ(sprite.v_bottom, c.v_bottom);
        EXPECT_EQ(sprite.x, 0);
        EXPECT_EQ(sprite.flip_x, 0);
        EXPECT_EQ(sprite.width, c.image_width);
        EXPECT_EQ(sprite.height, c.image_height);
        EXPECT_EQ(sprite.src_left, 0);
        EXPECT_EQ(sprite.src_right, c.image_width);
        EXPECT_EQ(sprite.src_bottom, c.image_height);

        GLint bound = 0;
        // load_texture leaves the new texture bound, and the queries below depend on that.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), sprite.texture);
        EXPECT_EQ(level_parameter(GL_TEXTURE_WIDTH), c.texture_width);
        EXPECT_EQ(level_parameter(GL_TEXTURE_HEIGHT), c.texture_height);
        EXPECT_EQ(texture_parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(texture_parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(texture_parameter(GL_TEXTURE_WRAP_S), GL_CLAMP);
        EXPECT_EQ(texture_parameter(GL_TEXTURE_WRAP_T), GL_CLAMP);
    }
}

TEST_F(TextureTest, JpegTexelsAreOpaqueAndPaddingIsTransparentBlack)
{
    add_media("rect_100x50.jpg", "rect.jpg");
    Sprite sprite{};
    load_texture(sprite, media_dir, "rect.jpg");
    const std::vector<Rgba> pixels = texels(sprite);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Rows are as wide as the padded texture, 128 texels, not as the picture's 100.
            const Rgba p = pixels[y * 128 + x];
            if (x < 100 && y < 50) {
                ASSERT_EQ(p.a, 255) << x << "," << y;
                // JPEG is lossy, so the colour may be off by a few steps; alpha is exact.
                ASSERT_NEAR(p.r, 200, 4) << x << "," << y;
                ASSERT_NEAR(p.g, 40, 4) << x << "," << y;
            } else {
                ASSERT_EQ(std::memcmp(&p, "\0\0\0\0", 4), 0) << x << "," << y;
            }
        }
    }
}

// The left half of the image is opaque green, the right half fully transparent.
TEST_F(TextureTest, PngTransparencyIsKept)
{
    add_media("half_clear_100x50.png", "half.png");
    Sprite sprite{};
    load_texture(sprite, media_dir, "half.png");
    const std::vector<Rgba> pixels = texels(sprite);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            const Rgba p = pixels[y * 128 + x];
            // The clear half, x 50 to 99, and the padding share one check, as both must have alpha
            // 0.
            if (x < 50 && y < 50) {
                ASSERT_EQ(p.a, 255) << x << "," << y;
                ASSERT_EQ(p.g, 255) << x << "," << y;
            } else {
                ASSERT_EQ(p.a, 0) << x << "," << y;
            }
        }
    }
}

TEST_F(TextureTest, OneLogLinePerLoadAndFailuresLeaveTheSpriteAlone)
{
    add_media("dot_1x1.png", "dot.png");
    write_file(dir.path + "media/broken.png", "not an image at all");
    Sprite sprite{};
    load_texture(sprite, media_dir, "dot.png");
    // A copy to compare with byte by byte, so a failed load that touches even one field is
    // noticed.
    const Sprite loaded = sprite;
    load_texture(sprite, media_dir, "missing.jpg");
    EXPECT_EQ(std::memcmp(&sprite, &loaded, sizeof sprite), 0);
    load_texture(sprite, media_dir, "broken.png");
    EXPECT_EQ(std::memcmp(&sprite, &loaded, sizeof sprite), 0);
    load_texture(sprite, media_dir, "dot.png");
    // Loading the same picture again makes a new texture instead of returning the first.
    EXPECT_NE(sprite.texture, loaded.texture);
    EXPECT_EQ(log_text(),
              "Texture dot.png loading ok\n"
              "Texture missing.jpg ERROR\n"
              "Texture broken.png ERROR\n"
              "Texture dot.png loading ok\n");
}

// Writes the lowest `bytes` bytes, highest first: big_endian(300, 2) gives 01 2C. Higher bits are
// dropped.
static std::string big_endian(std::uint32_t value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
}

// The CRC-32 that PNG uses, computed bit by bit without a table, which is fast enough for files
// this small.
static std::uint32_t crc32_of(const std::string &bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        // 0u - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // applied only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// The length counts the data alone, while the checksum covers the type as well. An empty chunk is
// thus 12 bytes.
static std::string png_chunk(const std::string &type, const std::string &data)
{
    return big_endian(static_cast<std::uint32_t>(data.size()), 4) + type + data + big_endian(crc32_of(type + data), 4);
}

// A valid black 8-bit grey PNG of the given size. Its rows go into stored (uncompressed)
// deflate blocks, so the test needs no encoder; all bytes are 0, so the Adler-32 sum is
// 1 + (its length << 16).
static std::string black_png(std::uint32_t width, std::uint32_t height)
{
    // Each row starts with a filter byte, hence width + 1: a 3 x 2 picture has 4 * 2 = 8 bytes.
    const std::string rows(static_cast<size_t>(width + 1) * height, '\0');
    std::string zlib = "\x78\x01";
    // A stored block has a 16-bit length, so longer data is split every 65535 bytes.
    for (size_t at = 0; at < rows.size(); at += 65535) {
        const std::uint32_t length = static_cast<std::uint32_t>(std::min<size_t>(65535, rows.size() - at));
        // The first byte is 1 for the last block and 0 for the ones before it.
        zlib += static_cast<char>(at + length == rows.size() ? 1 : 0);
        // The length goes low byte first and is followed by its complement, which decoders
        // compare: 8 bytes give 08 00 F7 FF.
        zlib += static_cast<char>(length & 0xFF);
        zlib += static_cast<char>(length >> 8);
        zlib += static_cast<char>(~length & 0xFF);
        zlib += static_cast<char>(~length >> 8 & 0xFF);
        zlib += rows.substr(at, length);
    }
    // Adler-32 works modulo 65521. The operators bind as ((size % 65521) << 16) | 1, so 8 bytes
    // give 00080001.
    zlib += big_endian(static_cast<std::uint32_t>(rows.size() % 65521 << 16 | 1), 4);
    // The length 5 is given because a string made from the literal alone would end at its first
    // zero byte.
    const std::string header = big_endian(width, 4) + big_endian(height, 4) + std::string("\x08\0\0\0\0", 5);
    return "\x89PNG\r\n\x1a\n" + png_chunk("IHDR", header) + png_chunk("IDAT", zlib) + png_chunk("IEND", "");
}

// Needs the window's GL context, so it may be called only after open_test_window.
static std::uint32_t gl_limit()
{
    GLint max_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    return static_cast<std::uint32_t>(max_size);
}

// The widest and tallest picture taken: 4096, or GL's limit (a power of two) where it is less.
static std::uint32_t largest_side()
{
    return std::min<std::uint32_t>(4096, gl_limit());
}

// One pixel over the largest side on either side fails; at it the picture loads.
TEST_F(TextureTest, ImageLargerThanGlAllowsFails)
{
    // Pictures one pixel wide or high reach the limit with little data: 1 x 4096 is 8192 bytes of
    // rows.
    const std::uint32_t limit = largest_side();
    const struct {
        std::uint32_t width, height;
        bool loads;
    } cases[] = {{1, limit, true}, {1, limit + 1, false}, {limit + 1, 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // The log starts afresh for each case, so the whole text can be compared with one line.
        log_stream.close();
        open_log();
        write_file(dir.path + "media/big.png", black_png(c.width, c.height));
        Sprite sprite{};
        load_texture(sprite, media_dir, "big.png");
        EXPECT_EQ(sprite.texture != 0, c.loads);
        // A failed load leaves the sprite as it was, so the height stays 0 from the initialiser.
        EXPECT_EQ(sprite.image_height, c.loads ? static_cast<int>(c.height) : 0);
        EXPECT_EQ(log_text(), c.loads ? "Texture big.png loading ok\n" : "Texture big.png ERROR\n");
        if (sprite.texture != 0)
            glDeleteTextures(1, &sprite.texture);
    }
}

// Hand-made JPEG headers: segments with their lengths, a frame header of three components.
static std::string segment(unsigned char marker, const std::string &data)
{
    // The length in a JPEG segment counts its own two bytes but not the marker: 14 bytes of data
    // are written as 16.
    const std::uint32_t length = static_cast<std::uint32_t>(data.size() + 2);
    return std::string("\xFF") + static_cast<char>(marker) + big_endian(length, 2) + data;
}

static std::string frame(std::uint32_t width, std::uint32_t height)
{
    // The length is given because the bytes include a zero, which would otherwise end the string.
    const std::string components("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    // A JPEG frame header has the height before the width, unlike the PNG header.
    return segment(0xC0, "\x08" + big_endian(height, 2) + big_endian(width, 2) + components);
}

// Constants in one file are initialised in the order written. jpeg() reads scan, and the constants
// below call it while they are initialised, so these three must stay above them.
static const std::string app0 = segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
static const std::string tables = segment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));
static const std::string scan = segment(0xDA, std::string("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10));

// The start of the image, the segments, the start of the scan.
static std::string jpeg(const std::string &segments)
{
    return "\xFF\xD8" + segments + scan;
}

// libjpeg skips the stuffed FF 00 and the bytes after it up to the next marker, and reads the
// frame header; the hand-written walk took FF 00 for a segment of length 21, stepped over
// the frame header onto the scan, and read the picture as 0 x 0.
static const std::string hidden_frame = jpeg(std::string("\xFF\0\0\x15", 4) + frame(40000, 30000)) + "\x12\x34\xFF\xD9";

// A PNG of the size its header chunk gives, with the image data and end of a 1 x 1 PNG.
static std::string png(const std::string &header_chunk)
{
    // The signature is 8 bytes and the header chunk 4 + 4 + 13 + 4 = 25, so the bytes from 33 on
    // are the image data and the end. They do not match a larger size in the header, which is
    // enough where only the header is read.
    return black_png(1, 1).substr(0, 8) + header_chunk + black_png(1, 1).substr(33);
}

// The checksum is right for any size given, so a refusal is due to the size and not to damage.
static std::string png_header(std::uint32_t width, std::uint32_t height)
{
    return png_chunk("IHDR", big_endian(width, 4) + big_endian(height, 4) + std::string("\x08\0\0\0\0", 5));
}

// Width and height are compared only when the format is not `refused`.
struct HeaderCase {
    const char *what;
    std::string bytes;
    PictureFormat format;  // unknown: refused
    unsigned width, height;
};

// A second name for the same value, so the table reads as a verdict and not as a format.
constexpr PictureFormat refused = PictureFormat::unknown;

// The size is read by libjpeg and libpng themselves, as SDL_image's decoders read it.
static const HeaderCase header_cases[] = {
    {"JPEG", jpeg(app0 + tables + frame(100, 50)), PictureFormat::jpeg, 100, 50},
    {"fill bytes before a marker", jpeg(app0 + "\xFF\xFF\xFF" + tables + frame(100, 50)), PictureFormat::jpeg, 100, 50},
    {"stuffed bytes between segments", jpeg(app0 + std::string("\xFF\0\xFF\0", 4) + frame(100, 50)),
     PictureFormat::jpeg, 100, 50},
    {"stuffed bytes the hand-written walk read as a segment", hidden_frame, PictureFormat::jpeg, 40000, 30000},
    {"stand-alone markers", jpeg("\xFF\xD0\xFF\x01" + app0 + frame(100, 50)), PictureFormat::jpeg, 100, 50},
    {"frame header after other segments",
     jpeg(app0 + segment(0xE1, "Exif data") + tables + segment(0xFE, "a comment") + frame(7, 9)), PictureFormat::jpeg, 7, 9},
    {"frame header only inside another segment's data", jpeg(segment(0xE1, frame(100, 50)) + tables), refused, 0, 0},
    {"no frame header before the scan", jpeg(app0 + tables), refused, 0, 0},
    {"no frame header at all", "\xFF\xD8" + app0 + tables, refused, 0, 0},
    {"frame header, then the end of the image", "\xFF\xD8" + frame(100, 50) + "\xFF\xD9", refused, 0, 0},
    {"truncated segment", "\xFF\xD8" + app0 + tables.substr(0, 30), refused, 0, 0},
    {"truncated frame header", "\xFF\xD8" + app0 + frame(100, 50).substr(0, 8), refused, 0, 0},
    {"height 0", jpeg(frame(100, 0)), refused, 0, 0},
    {"largest JPEG", jpeg(frame(65500, 65500)), PictureFormat::jpeg, 65500, 65500},
    {"larger than libjpeg reads", jpeg(frame(65501, 1)), refused, 0, 0},
    {"JPEG segments without the start of the image", app0 + frame(100, 50) + scan, refused, 0, 0},
    {"PNG", black_png(3, 2), PictureFormat::png, 3, 2},
    {"PNG header chunk, then the end", black_png(1, 1).substr(0, 8) + png_header(3, 2), refused, 0, 0},
    {"PNG chunk longer than the file", black_png(1, 1).substr(0, 33) + std::string("\0\x80\0\x07tIME", 8), refused, 0, 0},
    {"PNG header chunk with a wrong checksum", png(png_header(3, 2).substr(0, 21) + "\0\0\0\0"), refused, 0, 0},
    {"PNG width 0", png(png_header(0, 2)), refused, 0, 0},
    {"PNG chunk before the header chunk", png(png_chunk("tEXt", std::string("a\0b", 3)) + png_header(3, 2)), refused, 0, 0},
    {"neither format", "GIF89a and more bytes", refused, 0, 0},
    {"nothing", "", refused, 0, 0},
};

TEST(PictureHeader, ReadAsTheDecodersReadIt)
{
    for (const HeaderCase &c : header_cases) {
        SCOPED_TRACE(c.what);
        const auto *bytes = reinterpret_cast<const unsigned char *>(c.bytes.data());
        // The size is passed along because the bytes contain zeros, and the truncated cases rely
        // on reading stopping there.
        const PictureHeader header = read_picture_header(bytes, c.bytes.size());
        EXPECT_EQ(header.format, c.format);
        if (c.format != refused) {
            EXPECT_EQ(header.width, c.width);
            EXPECT_EQ(header.height, c.height);
        }
    }
}

// Stand-ins for SDL_image's decoders: they count the pictures that reach them and decode none.
static int jpeg_decodes = 0;
static int png_decodes = 0;

// Returning null counts as a failed decode, so even a picture that gets this far ends as an error
// in the log.
static SDL_Surface *count_jpeg(SDL_RWops *)
{
    ++jpeg_decodes;
    return nullptr;
}

static SDL_Surface *count_png(SDL_RWops *)
{
    ++png_decodes;
    return nullptr;
}

// A picture whose size cannot be read, or that is larger than the largest side, never reaches
// a decoder, which would allocate a surface of the size its header claims; both fail alike.
// So neither a picture of GL's own limit nor one of 8192 (within it, once padded) is decoded.
TEST_F(TextureTest, OnlyPicturesWhoseHeaderFitsReachADecoder)
{
    // Also used to build the cases, so they stay at the edge where GL's own limit is below 4096.
    const std::uint32_t limit = largest_side();
    const struct {
        const char *what;
        std::string bytes;
        // Two zeros mean the picture was stopped at its header; at most one decoder may be called
        // for a picture.
        int jpeg, png;  // decodes expected
    } cases[] = {
        {"JPEG at the limit", jpeg(frame(limit, 1)), 1, 0},
        {"JPEG one wider", jpeg(frame(limit + 1, 1)), 0, 0},
        {"JPEG one taller", jpeg(frame(1, limit + 1)), 0, 0},
        {"JPEG of GL's limit", jpeg(frame(gl_limit(), gl_limit())), 0, 0},
        {"JPEG of 8192 x 8192", jpeg(frame(8192, 8192)), 0, 0},
        {"JPEG one less than GL's limit", jpeg(frame(gl_limit() - 1, 8193)), 0, 0},
        {"JPEG frame after stuffed bytes", hidden_frame, 0, 0},
        {"JPEG without a frame header", jpeg(app0 + tables), 0, 0},
        {"truncated JPEG", "\xFF\xD8" + app0 + tables.substr(0, 30), 0, 0},
        {"PNG at the limit", png(png_header(1, limit)), 0, 1},
        {"PNG one taller", png(png_header(1, limit + 1)), 0, 0},
        {"PNG chunk longer than the file", black_png(1, 1).substr(0, 33) + std::string("\0\x80\0\x07tIME", 8), 0, 0},
        {"neither format", "GIF89a and more bytes", 0, 0},
    };
    jpeg_decoder = count_jpeg;
    png_decoder = count_png;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        log_stream.close();
        open_log();
        jpeg_decodes = png_decodes = 0;
        // The name has no extension, and the cases still expect the matching decoder, so the
        // choice must come from the bytes.
        write_file(dir.path + "media/pic", c.bytes);
        Sprite sprite{};
        load_texture(sprite, media_dir, "pic");
        EXPECT_EQ(jpeg_decodes, c.jpeg);
        EXPECT_EQ(png_decodes, c.png);
        EXPECT_EQ(sprite.texture, 0u);
        EXPECT_EQ(log_text(), "Texture pic ERROR\n");
    }
    jpeg_decoder = IMG_LoadJPG_RW;
    png_decoder = IMG_LoadPNG_RW;
}

// gfx.pak holds the 64 x 64 PNG and then the 100 x 50 JPEG; "media/" holds a decoy.
TEST_F(TextureTest, NonEmptyPackAnswersEveryNameAndLooseFilesAreIgnored)
{
    const std::string png = read_whole_file(fixtures + "quadrants_64.png");
    const std::string jpg = read_whole_file(fixtures + "rect_100x50.jpg");
    // The PNG starts at 0 and the JPEG right after it, at png.size().
    write_file(dir.path + "gfx.pak", png + jpg);
    std::ostringstream def;
    // Each line is a name, an offset and a length. short.png asks for 1000 bytes more than the PNG
    // has, bad.png has a negative offset and empty.png a length of 0; all three must fail.
    def << "quadrants.png 0 " << png.size() << "\n"
        << "short.png 0 " << png.size() + 1000 << "\n"
        << "bad.png -4 " << png.size() << "\n"
        << "empty.png 0 0\n"
        << "rect.jpg " << png.size() << " " << jpg.size() << "\nend 0 0\n";
    write_file(dir.path + "gfx.def", def.str());
    // SetUp has read the empty index, so it is read again now that both files are written.
    load_pack_index(gfx_pack, "gfx.pak", "gfx.def");
    // A loose 1 x 1 picture under a name that the pack does not have.
    add_media("dot_1x1.png", "dot.png");

    Sprite quadrants{}, unknown{}, dot{}, failed{};
    load_texture(quadrants, media_dir, "quadrants.png");
    load_texture(unknown, media_dir, "nowhere.png");
    load_texture(dot, media_dir, "dot.png");
    // One sprite serves three failing loads: a failure leaves it alone, so its texture is still 0
    // at the end only if none of them succeeded.
    load_texture(failed, media_dir, "short.png");
    load_texture(failed, media_dir, "bad.png");
    load_texture(failed, media_dir, "empty.png");
    EXPECT_EQ(quadrants.image_width, 64);
    // A name that the index lacks gets rect.jpg, the last entry before the end line, so the width
    // is 100 and no error is logged.
    EXPECT_EQ(unknown.image_width, 100);
    // 100 and not 1: the loose file of that name was not used.
    EXPECT_EQ(dot.image_width, 100);
    EXPECT_EQ(failed.texture, 0u);
    EXPECT_EQ(log_text(),
              "Texture quadrants.png loading ok\n"
              "Texture nowhere.png loading ok\n"
              "Texture dot.png loading ok\n"
              "Texture short.png ERROR\n"
              "Texture bad.png ERROR\n"
              "Texture empty.png ERROR\n");
}

// A missing index differs from an empty one: the loose file is there, yet it is not used.
TEST_F(TextureTest, MissingIndexMakesEveryLoadFail)
{
    std::filesystem::remove(dir.path + "gfx.def");
    // Read again after the removal, because SetUp has already loaded the index that was there.
    load_pack_index(gfx_pack, "gfx.pak", "gfx.def");
    add_media("dot_1x1.png", "dot.png");
    Sprite sprite{};
    load_texture(sprite, media_dir, "dot.png");
    EXPECT_EQ(sprite.texture, 0u);
    EXPECT_EQ(log_text(), "Texture dot.png ERROR\n");
}
