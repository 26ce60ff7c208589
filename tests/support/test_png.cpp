// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "support/test_png.h"

#include <png.h>

#include <cstdio>

// Writes and reads PNG files through libpng. write_test_png hands over to
// write_test_png_in_format, which collects a palette if the type needs one, then opens the file
// and sends header and rows from the top; read_test_png turns stored rows into three bytes a
// pixel. On an error libpng jumps back to the setjmp of the running function, which frees its
// structures, closes the file and returns false.
bool write_test_png(const std::string &path, int width, int height,
                    const std::function<rgba(int x, int y)> &colour) {
    return write_test_png_in_format(path, width, height, PNG_COLOR_TYPE_RGBA, colour);
}

bool read_test_png(const std::string &path, rgb_image &image) {
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.bit_depth = png_get_bit_depth(png, info);
    image.color_type = png_get_color_type(png, info);
    image.interlace = png_get_interlace_type(png, info);
    const size_t row_bytes = png_get_rowbytes(png, info);
    std::vector<png_byte> row(row_bytes);
    image.rgb.clear();
    const int channels = png_get_channels(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_read_row(png, row.data(), nullptr);
        // One or two channels mean the first byte is repeated three times; with three or four,
        // alpha is dropped. In RGBA, pixel 2 starts at byte 8. No conversion is asked of libpng,
        // so a palette picture yields its index, not its colour.
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c)
                image.rgb.push_back(row[x * channels + (channels >= 3 ? c : 0)]);
    }
    // Reads on to the end chunk, so a file cut off after its pixels still gives false, with image
    // already filled.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

bool write_test_png_in_format(const std::string &path, int width, int height, int color_type,
                              const std::function<rgba(int x, int y)> &colour) {
    std::vector<png_color> palette;
    std::vector<png_byte> indices;
    if (color_type == PNG_COLOR_TYPE_PALETTE) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const rgba c = colour(x, y);
                size_t i = 0;
                // Colours are numbered as they are first met: red, blue, red gives 0, 1, 0. Alpha
                // is not compared.
                while (i < palette.size() &&
                       (palette[i].red != c.r || palette[i].green != c.g || palette[i].blue != c.b))
                    ++i;
                if (i == palette.size()) {
                    // A 257th colour has no index that fits a byte. Giving up before fopen leaves
                    // a file already at path untouched.
                    if (palette.size() == PNG_MAX_PALETTE_LENGTH)
                        return false;
                    palette.push_back({c.r, c.g, c.b});
                }
                indices.push_back(static_cast<png_byte>(i));
            }
    }
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, color_type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette has to be set before png_write_info, which writes it ahead of the pixels.
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    const int channels = color_type == PNG_COLOR_TYPE_RGBA         ? 4
                         : color_type == PNG_COLOR_TYPE_RGB        ? 3
                         : color_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                   : 1;
    std::vector<png_byte> row(static_cast<size_t>(width) * channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const rgba c = colour(x, y);
            png_byte *p = &row[static_cast<size_t>(x) * channels];
            if (color_type == PNG_COLOR_TYPE_PALETTE) {
                // The indices lie row by row: at width 10, pixel (3, 2) is entry 23.
                p[0] = indices[static_cast<size_t>(y) * width + x];
            } else if (channels <= 2) {
                // The sum is an int, so 3 * 255 does not wrap; the remainder is dropped, and (10,
                // 40, 20) gives 23.
                p[0] = static_cast<png_byte>((c.r + c.g + c.b) / 3);
                if (channels == 2)
                    p[1] = c.a;
            } else {
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                if (channels == 4)
                    p[3] = c.a;
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing writes out what is still buffered, so a full disk may show only here.
    return std::fclose(file) == 0;
}
