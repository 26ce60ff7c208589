// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "e2e/screen_reading.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "gfx/font.h"

// Turns captured pictures into answers a test can assert: stone counts, text in a given colour,
// the number of differing pixels. The readings go through pixel_of, which checks no bounds, so the
// caller must keep the whole cell, text or window area inside the image. load_board_pictures has
// to succeed first, because read_pits hands each cell to identify_cell, which compares it with
// composites built from those pictures.
rgb pixel_of(const rgb_image &image, int x, int y) {
    const size_t at = (static_cast<size_t>(y) * image.width + x) * 3;
    return {image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]};
}

static bool read_rgba(const std::string &path, std::vector<uint8_t> &out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // The format must be set before PNG_IMAGE_SIZE, which computes the buffer from it: 50x50 in
    // RGBA needs 10000 bytes.
    image.format = PNG_FORMAT_RGBA;
    out.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.data(), 0, nullptr) != 0;
}

bool load_board_pictures(const std::string &folder, board_pictures &pictures) {
    if (!read_test_png(folder + "/board.png", pictures.board))
        return false;
    for (int n = 0; n <= 10; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "/images/stone%02d-50x50.png", n);
        if (!read_rgba(folder + name, pictures.stones[n]))
            return false;
    }
    // Set last, so a load that fails part way does not mark the pictures as loaded.
    pictures.loaded = true;
    return true;
}

// What the 16-bit screen keeps of a colour, as the screenshot writer reads it back.
static int keep_bits(int value, int bits) {
    // With 5 bits the mask is 0xF8, so 203 becomes 200; with 6 bits it is 0xFC.
    return value & (0xFF << (8 - bits)) & 0xFF;
}

static rgb composite(const board_pictures &pictures, int n, int x, int y, int cx, int cy) {
    const rgb base = pixel_of(pictures.board, x + cx, y + cy);
    double r = base.r, g = base.g, b = base.b;
    // The empty pit goes on first and the stones over it. A base red of 100 under a picture red of
    // 200 with alpha 51 (a = 0.2) becomes 120.
    for (int layer : {0, n}) {
        const uint8_t *p = &pictures.stones[layer][(cy * 50 + cx) * 4];
        const double a = p[3] / 255.0;
        r += (p[0] - r) * a;
        g += (p[1] - g) * a;
        b += (p[2] - b) * a;
    }
    return {keep_bits(int(r), 5), keep_bits(int(g), 6), keep_bits(int(b), 5)};
}

int identify_cell(const rgb_image &image, const board_pictures &pictures, int x, int y) {
    int best = -1;
    double best_error = std::numeric_limits<double>::max();
    for (int n = 0; n <= 10; ++n) {
        double error = 0;
        for (int cy = 0; cy < 50; ++cy)
            for (int cx = 0; cx < 50; ++cx) {
                const rgb want = composite(pictures, n, x, y, cx, cy);
                const rgb got = pixel_of(image, x + cx, y + cy);
                error += std::abs(want.r - keep_bits(got.r, 5)) +
                         std::abs(want.g - keep_bits(got.g, 6)) +
                         std::abs(want.b - keep_bits(got.b, 5));
            }
        // The mean over 7500 channel values: a sum of 30000 gives 4.0 and can match, 60000 gives
        // 8.0 and is refused below.
        error /= 50.0 * 50.0 * 3.0;
        if (error < best_error) {
            best_error = error;
            best = n;
        }
    }
    // The arrows and the frame's left edge cover a few pixels of some cells.
    return best_error < 8.0 ? best : -1;
}

std::array<int, 12> read_pits(const rgb_image &image, const board_pictures &pictures) {
    std::array<int, 12> pits{};
    for (int k = 0; k < 6; ++k) {
        // The upper row runs backwards: k = 0 fills pits[11] at x = 10, k = 5 fills pits[6] at x =
        // 260.
        pits[11 - k] = identify_cell(image, pictures, 10 + 50 * k, 56);
        pits[k] = identify_cell(image, pictures, 10 + 50 * k, 106);
    }
    return pits;
}

bool shows_text(const rgb_image &image, int x, int y, const std::string &text, rgb colour) {
    constexpr int TOLERANCE = 12;
    for (size_t i = 0; i < text.size(); ++i) {
        // Ten bytes per glyph, so 'A' (65) starts at 650; the cast keeps bytes above 127 from
        // giving a negative offset.
        const uint8_t *glyph = font_6x10_glyphs.data() + static_cast<uint8_t>(text[i]) * 10;
        for (int r = 0; r < 10; ++r)
            for (int k = 0; k < 6; ++k) {
                // Bit 5 is the leftmost column. Pixels without ink are skipped, so the background
                // does not matter.
                if (!((glyph[r] >> (5 - k)) & 1))
                    continue;
                const rgb got = pixel_of(image, x + 6 * int(i) + k, y + r);
                if (std::abs(got.r - colour.r) > TOLERANCE ||
                    std::abs(got.g - colour.g) > TOLERANCE ||
                    std::abs(got.b - colour.b) > TOLERANCE)
                    return false;
            }
    }
    return true;
}

int count_pixels_apart(const rgb_image &screen, const rgb_image &window, int factor,
                       int tolerance) {
    const auto apart = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    int count = 0;
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) {
            // Integer division maps a block to one pixel: with factor 2, window columns 6 and 7
            // both read screen column 3.
            const rgb want = pixel_of(screen, x / factor, y / factor);
            const rgb got = pixel_of(window, x, y);
            count += apart(want.r, got.r) || apart(want.g, got.g) || apart(want.b, got.b);
        }
    return count;
}
