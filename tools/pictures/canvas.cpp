// Float images and masks: painting helpers, noise, blur, and the PNG and JPEG encoders.
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

// Pixels lie row by row from the top. The width is widened to size_t before the multiplication so
// that the count is not computed in int.
Image make_image(int width, int height, Pixel fill)
{
    return Image{width, height, std::vector<Pixel>(static_cast<std::size_t>(width) * height, fill)};
}

Mask make_mask(int width, int height)
{
    return Mask{width, height, std::vector<float>(static_cast<std::size_t>(width) * height, 0.0f)};
}

// Does no bounds check, so callers must clip first, as paint_mask does.
Pixel &pixel_at(Image &image, int x, int y)
{
    return image.pixels[static_cast<std::size_t>(y) * image.width + x];
}

float &mask_at(Mask &mask, int x, int y)
{
    return mask.values[static_cast<std::size_t>(y) * mask.width + x];
}

// Outside the mask reads as 0, which lets blur_pass run its kernel over the borders without
// special cases.
float mask_value(const Mask &mask, int x, int y)
{
    if (x < 0 || y < 0 || x >= mask.width || y >= mask.height)
        return 0.0f;
    return mask.values[static_cast<std::size_t>(y) * mask.width + x];
}

// Takes 0xRRGGBB: 0xff8000 gives red 1, green 128 / 255 = 0.502 and blue 0.
Pixel rgb(std::uint32_t hex, float alpha)
{
    return Pixel{((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, alpha};
}

// Alpha is blended as well, and t is not clamped, so a t outside 0 to 1 extrapolates.
Pixel mix(Pixel a, Pixel b, float t)
{
    return Pixel{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Pixel scaled(Pixel colour, float factor)
{
    return Pixel{colour.r * factor, colour.g * factor, colour.b * factor, colour.a};
}

float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// The edges may be given in falling order: with 455 and 410, x = 455 gives 0 and x = 410 gives 1.
// They must differ, or the division is by zero.
float smoothstep(float edge0, float edge1, float x)
{
    float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// Source-over blending with straight alpha. White at coverage 0.5 over opaque black gives a = 0.5,
// keep = 0.5, out_a = 1 and so a grey of 0.5.
void paint_over(Pixel &dst, Pixel colour, float coverage)
{
    float a = clamp01(colour.a * coverage);
    // Also keeps out_a above zero for the divisions below, even on a fully transparent target.
    if (a <= 0.0f)
        return;
    float out_a = a + dst.a * (1.0f - a);
    float keep = dst.a * (1.0f - a);
    dst.r = (colour.r * a + dst.r * keep) / out_a;
    dst.g = (colour.g * a + dst.g * keep) / out_a;
    dst.b = (colour.b * a + dst.b * keep) / out_a;
    dst.a = out_a;
}

// Leaves alpha alone and does not clamp, so channels can pass 1 while lights add up; image_bytes
// clamps them at the end.
void add_light(Pixel &dst, Pixel colour, float amount)
{
    dst.r += colour.r * amount;
    dst.g += colour.g * amount;
    dst.b += colour.b * amount;
}

// Signed distance to the box's edge: negative inside, 0 on it, positive outside. With hw = hh = 10
// and radius 2, the centre gives -8 - 2 = -10, and a point 13 to the right of it gives 5 - 2 = 3.
float rounded_box_distance(float x, float y, float cx, float cy, float hw, float hh, float radius)
{
    float qx = std::fabs(x - cx) - hw + radius;
    float qy = std::fabs(y - cy) - hh + radius;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float coverage(float distance)
{
    return clamp01(0.5f - distance);
}

// Depends on nothing but its arguments, so pictures come out the same on every run. Unsigned
// arithmetic makes the overflow well defined; the low 24 bits are scaled to 0 to 1, both ends
// included.
float hash_noise(int x, int y, int seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / 16777215.0f;
}

static float value_noise(float x, float y, int seed)
{
    // floor rather than a plain cast, which would round negative coordinates towards zero and make
    // the cell at 0 twice as wide.
    int ix = static_cast<int>(std::floor(x));
    int iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    // Blends the hashes of the cell's four corners. Neighbouring cells share corners, so the noise
    // has no seams.
    float top = hash_noise(ix, iy, seed) + (hash_noise(ix + 1, iy, seed) - hash_noise(ix, iy, seed)) * sx;
    float bottom =
        hash_noise(ix, iy + 1, seed) + (hash_noise(ix + 1, iy + 1, seed) - hash_noise(ix, iy + 1, seed)) * sx;
    return top + (bottom - top) * sy;
}

float fractal_noise(float x, float y, int octaves, int seed)
{
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += value_noise(x, y, seed + i * 101) * weight;
        // Dividing by the summed weights keeps the result within 0 to 1: three octaves weigh 0.5 +
        // 0.25 + 0.125 = 0.875. At least one octave is needed, or this is 0 / 0.
        total += weight;
        x *= 2.03f;
        y *= 2.03f;
        weight *= 0.5f;
    }
    return sum / total;
}

// One pass of a Gaussian along rows (step 1) or columns (step = width).
static void blur_pass(Mask &mask, const std::vector<float> &kernel, bool along_rows)
{
    int radius = static_cast<int>(kernel.size()) / 2;
    // Reads from a copy, because values already blurred in this pass would otherwise feed into
    // their neighbours.
    Mask source = mask;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            float sum = 0.0f;
            for (int k = -radius; k <= radius; ++k)
                sum += kernel[k + radius] * (along_rows ? mask_value(source, x + k, y) : mask_value(source, x, y + k));
            mask_at(mask, x, y) = sum;
        }
}

// The kernel reaches three sigmas each way: sigma 1.5 gives radius 5 and 11 weights. Sigma must be
// above zero. A shape needs a margin about that wide in its mask, or its glow is cut off at the
// border.
void blur_mask(Mask &mask, float sigma)
{
    int radius = static_cast<int>(std::ceil(sigma * 3.0f));
    std::vector<float> kernel(2 * radius + 1);
    float total = 0.0f;
    for (int k = -radius; k <= radius; ++k)
        total += kernel[k + radius] = std::exp(-(k * k) / (2.0f * sigma * sigma));
    // Weights that sum to 1 keep the brightness of flat areas unchanged.
    for (float &weight : kernel)
        weight /= total;
    // A Gaussian separates into rows and columns, so 11 + 11 reads per value do the work of 11 x
    // 11.
    blur_pass(mask, kernel, true);
    blur_pass(mask, kernel, false);
}

void paint_mask(Image &image, const Mask &mask, int x, int y, Pixel colour, float strength)
{
    for (int my = 0; my < mask.height; ++my)
        for (int mx = 0; mx < mask.width; ++mx) {
            int ix = x + mx, iy = y + my;
            // Clipping here allows x and y to be negative and the mask to hang over any side.
            if (ix >= 0 && iy >= 0 && ix < image.width && iy < image.height)
                paint_over(pixel_at(image, ix, iy), colour, mask_value(mask, mx, my) * strength);
        }
}

void add_mask_light(Image &image, const Mask &mask, int x, int y, Pixel colour, float strength)
{
    for (int my = 0; my < mask.height; ++my)
        for (int mx = 0; mx < mask.width; ++mx) {
            int ix = x + mx, iy = y + my;
            if (ix >= 0 && iy >= 0 && ix < image.width && iy < image.height)
                add_light(pixel_at(image, ix, iy), colour, mask_value(mask, mx, my) * strength);
        }
}

// Overwrites the target, alpha included, without blending or clipping, so the source must fit
// wholly inside.
void place_image(Image &dst, const Image &src, int x, int y)
{
    for (int sy = 0; sy < src.height; ++sy)
        for (int sx = 0; sx < src.width; ++sx)
            pixel_at(dst, x + sx, y + sy) = src.pixels[static_cast<std::size_t>(sy) * src.width + sx];
}

// 8-bit samples, rounded; opaque pictures get a faint fixed dither so that gradients do not band.
static std::vector<unsigned char> image_bytes(const Image &image, int channels)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<std::size_t>(image.width) * image.height * channels);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Pixel &p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            // Shifts a sample by at most half a step either way; taken from the position, it is
            // the same each time.
            float dither = channels == 3 ? hash_noise(x, y, 7) - 0.5f : 0.0f;
            float values[4] = {p.r, p.g, p.b, p.a};
            for (int c = 0; c < channels; ++c)
                bytes.push_back(static_cast<unsigned char>(
                    std::lround(std::min(255.0f, std::max(0.0f, clamp01(values[c]) * 255.0f + dither)))));
        }
    return bytes;
}

// Lets unique_ptr close the file on every way out, including the throw in write_png.
struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

static std::unique_ptr<std::FILE, FileCloser> open_output(const std::string &path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        throw std::runtime_error("cannot create " + path);
    return file;
}

void write_png(const std::string &path, const Image &image)
{
    // The bytes and the file are created before setjmp, so the jump back on an error does not skip
    // their destructors.
    std::vector<unsigned char> bytes = image_bytes(image, 4);
    auto file = open_output(path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers given, libpng reports an error by jumping back here, where setjmp
    // then returns non-zero. The null tests come first because png_jmpbuf needs a valid png.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode " + path);
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, &bytes[static_cast<std::size_t>(y) * image.width * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

void write_jpeg(const std::string &path, const Image &image, int quality)
{
    // Three channels, because JPEG stores no alpha; this also turns on the dither.
    std::vector<unsigned char> bytes = image_bytes(image, 3);
    auto file = open_output(path);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.get());
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Chooses its settings from in_color_space, so that must be set first, and the changes below
    // must come after or they would be overwritten.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Full-resolution colour: sharp edges between coloured squares would smear at 2x2 subsampling.
    for (int c = 0; c < cinfo.num_components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    // Computes Huffman tables for this picture, for a smaller file with the same pixels.
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, which is what ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &bytes[static_cast<std::size_t>(cinfo.next_scanline) * image.width * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Writes out the remaining data, so it must run before the file is closed on return.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
}
