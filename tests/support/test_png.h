// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct rgba {
    uint8_t r, g, b, a;
};

// Writes an 8-bit RGBA PNG whose pixels come from colour(x, y).
bool write_test_png(const std::string &path, int width, int height,
                    const std::function<rgba(int x, int y)> &colour);

struct rgb_image {
    int width = 0, height = 0, bit_depth = 0, color_type = -1, interlace = -1;
    std::vector<uint8_t> rgb; // width * height * 3, top row first
};

// Reads a PNG file as it is stored; false when it is not a readable PNG.
bool read_test_png(const std::string &path, rgb_image &image);

// Writes an 8-bit PNG of the given libpng colour type (grey, RGB, palette, with or without
// alpha); grey takes the mean of red, green and blue, a palette every distinct colour (at most
// 256).
bool write_test_png_in_format(const std::string &path, int width, int height, int color_type,
                              const std::function<rgba(int x, int y)> &colour);
