// Float RGBA images and masks, the painting helpers the picture generator shares, PNG/JPEG output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Pixel {
    float r, g, b, a;
};

// Straight (not premultiplied) alpha, rows top to bottom.
struct Image {
    int width;
    int height;
    std::vector<Pixel> pixels;
};

// One float per pixel: coverage, light or alpha.
struct Mask {
    int width;
    int height;
    std::vector<float> values;
};

Image make_image(int width, int height, Pixel fill);
Mask make_mask(int width, int height);
Pixel &pixel_at(Image &image, int x, int y);
float &mask_at(Mask &mask, int x, int y);
float mask_value(const Mask &mask, int x, int y);  // 0 outside the mask

Pixel rgb(std::uint32_t hex, float alpha = 1.0f);
Pixel mix(Pixel a, Pixel b, float t);
Pixel scaled(Pixel colour, float factor);
float clamp01(float v);
float smoothstep(float edge0, float edge1, float x);

// Paints colour over the pixel with the given coverage (0 to 1), alpha included.
void paint_over(Pixel &dst, Pixel colour, float coverage);
// Adds colour x amount to the pixel's colour (light on an opaque picture).
void add_light(Pixel &dst, Pixel colour, float amount);

// Signed distance to a rounded box centred on (cx, cy) with half sizes hw, hh and corner radius.
float rounded_box_distance(float x, float y, float cx, float cy, float hw, float hh, float radius);
// Anti-aliased coverage of a shape from its signed distance at a pixel centre.
float coverage(float distance);

// Deterministic noise in 0..1: a hash per lattice point, and smooth fractal value noise.
float hash_noise(int x, int y, int seed);
float fractal_noise(float x, float y, int octaves, int seed);

void blur_mask(Mask &mask, float sigma);

// Paints colour over the image through the mask, placed with its top-left at (x, y).
void paint_mask(Image &image, const Mask &mask, int x, int y, Pixel colour, float strength);
// Adds light through the mask, placed with its top-left at (x, y).
void add_mask_light(Image &image, const Mask &mask, int x, int y, Pixel colour, float strength);
// Copies a whole image into another at (x, y), replacing its pixels.
void place_image(Image &dst, const Image &src, int x, int y);

void write_png(const std::string &path, const Image &image);
void write_jpeg(const std::string &path, const Image &image, int quality);
