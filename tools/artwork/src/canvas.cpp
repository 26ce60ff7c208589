// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "canvas.hpp"

#include <cmath>
#include <cstdio>
#include <png.h>

namespace art {

// Composites float pixels with straight alpha, shrinks supersampled images, snaps colours to
// RGB565 levels and moves canvases to and from PNG through libpng. Painting runs from draw through
// blend, which clips and scales alpha, to over, which mixes the two colours by alpha and divides
// by the combined alpha. Values stay floats until write_png rounds them to bytes.
rgba over(const rgba &dst, const rgba &src) {
    const float out_a = src.a + dst.a * (1.0f - src.a);
    // With both pixels transparent there is no alpha to divide by, so the result is clear black.
    if (out_a <= 0.0f)
        return {};
    // Half-transparent source over half-transparent dst: out_a is 0.75 and kd 0.25, so the source
    // supplies two thirds of the colour.
    const float kd = dst.a * (1.0f - src.a);
    return {(src.r * src.a + dst.r * kd) / out_a, (src.g * src.a + dst.g * kd) / out_a,
            (src.b * src.a + dst.b * kd) / out_a, out_a};
}

void canvas::blend(int x, int y, const rgba &src, float cover) {
    // at() does no bounds check, so clipping here is what lets draw() place a picture partly off
    // the canvas.
    if (!contains(x, y) || cover <= 0.0f)
        return;
    rgba s = src;
    s.a *= std::min(cover, 1.0f);
    at(x, y) = over(at(x, y), s);
}

void canvas::draw(const canvas &src, int x, int y, float opacity) {
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx)
            blend(x + sx, y + sy, src.at(sx, sy), opacity);
}

canvas downsample(const canvas &src, int factor) {
    // Integer division drops leftover samples: a width of 10 with factor 4 gives 2 pixels, and
    // columns 8 and 9 go unread.
    canvas out(src.width() / factor, src.height() / factor);
    const float n = static_cast<float>(factor * factor);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            // Average premultiplied so transparent samples do not darken edges.
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < factor; ++j) {
                for (int i = 0; i < factor; ++i) {
                    const rgba &p = src.at(x * factor + i, y * factor + j);
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                }
            }
            // Colour is divided by summed alpha, but alpha by the sample count. One opaque red
            // sample among four clear ones at factor 2 gives full red with alpha 0.25.
            if (a > 0.0f)
                out.at(x, y) = {r / a, g / a, b / a, a / n};
        }
    }
    return out;
}

namespace {

constexpr int bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

float quantize(float v, int levels, float threshold) {
    // The threshold decides which neighbouring level wins: 0.5 on 31 levels is 15.5, so half the
    // tile's thresholds give 15 and half give 16.
    const int q =
        std::clamp(static_cast<int>(std::floor(clamp01(v) * levels + threshold)), 0, levels);
    // Expand the way a 565 value maps back to 8 bits, so both directions agree.
    const int bits = levels == 63 ? 6 : 5;
    // Top bits are repeated in the low ones so full scale reaches 255: for 5 bits, 16 becomes 128
    // | 4 = 132 and 31 becomes 255.
    const int byte = (q << (8 - bits)) | (q >> (2 * bits - 8));
    return static_cast<float>(byte) / 255.0f;
}

std::uint8_t to_byte(float v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
}

} // namespace

void dither_to_rgb565(canvas &img) {
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // The tile repeats every 4 pixels, with thresholds from 1/32 to 31/32; adding half a
            // step keeps them strictly between 0 and 1. Alpha is left alone.
            const float t = (static_cast<float>(bayer4[y & 3][x & 3]) + 0.5f) / 16.0f;
            rgba &p = img.at(x, y);
            p.r = quantize(p.r, 31, t);
            p.g = quantize(p.g, 63, t);
            p.b = quantize(p.b, 31, t);
        }
    }
}

bool write_png(const std::string &path, const canvas &img, png_format format) {
    const int channels = format == png_format::rgba ? 4 : 3;
    std::vector<std::uint8_t> bytes(static_cast<size_t>(img.width() * img.height() * channels));
    size_t k = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const rgba &p = img.at(x, y);
            // Fully transparent pixels get a fixed colour so output stays byte-stable.
            const bool clear = channels == 4 && to_byte(p.a) == 0;
            bytes[k++] = clear ? 0 : to_byte(p.r);
            bytes[k++] = clear ? 0 : to_byte(p.g);
            bytes[k++] = clear ? 0 : to_byte(p.b);
            // The RGB format drops alpha without compositing, so colours of transparent pixels are
            // written as they are.
            if (channels == 4)
                bytes[k++] = to_byte(p.a);
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(img.width());
    image.height = static_cast<png_uint_32>(img.height());
    image.format = format == png_format::rgba ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr)) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), image.message);
        return false;
    }
    return true;
}

bool read_png(const std::string &path, canvas &img) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), image.message);
        return false;
    }
    // The format must be set before PNG_IMAGE_SIZE, which depends on it; libpng then converts
    // whatever the file holds to 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        std::fprintf(stderr, "cannot decode %s: %s\n", path.c_str(), image.message);
        return false;
    }
    // Replacing img after decoding succeeds leaves the caller's canvas untouched on failure.
    img = canvas(static_cast<int>(image.width), static_cast<int>(image.height));
    size_t k = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x, k += 4)
            img.at(x, y) = rgb8(bytes[k], bytes[k + 1], bytes[k + 2], bytes[k + 3] / 255.0f);
    return true;
}

} // namespace art
