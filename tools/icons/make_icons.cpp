// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

// Draws the icons of the desktop and of the web page from the game's own pictures: the board's
// first two columns of pits, filled with stones as the board view lays them, cut out and scaled
// to each size.
//
//   make_icons ASSETS_DIR ICON_DIR WINDOW_ICON_SOURCE SIZE... [ICON_DIR SIZE...]...
//
// writes ICON_DIR/mancala-SIZE.png for every size after that folder and the window's 32x32 icon
// as a C++ source.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/window_icon.h"

namespace {

// Pixels are stored row by row, four floats each, so channel c of (x, y) is at 4 * (y * width + x)
// + c, and rgba must hold 4 * width * height values.
struct picture {
    int width = 0;
    int height = 0;
    std::vector<float> rgba; // straight alpha, 0..1
};

// Leaves out untouched on failure, since it is filled only after the whole image has been decoded.
bool read_picture(const std::string &path, picture &out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        std::fprintf(stderr, "make_icons: cannot read %s\n", path.c_str());
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer from the format; libpng then
    // converts whatever the file holds to four 8-bit channels.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        std::fprintf(stderr, "make_icons: cannot read %s\n", path.c_str());
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        out.rgba[i] = bytes[i] / 255.0f;
    return true;
}

// Clamps before rounding so that no value falls outside a byte; 0.5 becomes 127.5 and is written
// as 128.
bool write_picture(const std::string &path, const picture &in) {
    std::vector<png_byte> bytes(in.rgba.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<png_byte>(std::lround(std::clamp(in.rgba[i], 0.0f, 1.0f) * 255));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(in.width);
    image.height = static_cast<png_uint_32>(in.height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr)) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Source-over, as the screen's blit lays a picture with an alpha channel.
void lay(picture &target, const picture &source, int left, int top) {
    // The source must fit inside the target at this offset, as nothing is clipped.
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            const float *s = &source.rgba[4 * (y * source.width + x)];
            float *t = &target.rgba[4 * ((top + y) * target.width + left + x)];
            // Only the colours are blended; the target keeps its own alpha. A source of 1.0 at
            // alpha 0.5 over 0.2 gives 0.1 + 0.5 = 0.6.
            for (int c = 0; c < 3; ++c)
                t[c] = t[c] * (1 - s[3]) + s[c] * s[3];
        }
}

// Copies a square with its alpha; it must lie wholly inside the source.
picture cut(const picture &source, int left, int top, int size) {
    picture out{size, size, std::vector<float>(4 * size * size)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 4; ++c)
                out.rgba[4 * (y * size + x) + c] =
                    source.rgba[4 * ((top + y) * source.width + left + x) + c];
    return out;
}

// Coordinates outside the picture take the nearest edge pixel, which lets scale_to reach past the
// border without checks of its own.
float sample(const picture &p, int x, int y, int c) {
    x = std::clamp(x, 0, p.width - 1);
    y = std::clamp(y, 0, p.height - 1);
    return p.rgba[4 * (y * p.width + x) + c];
}

// Smaller: the mean over each target pixel's footprint, partial source pixels weighted by the
// part they cover. Larger: bilinear.
picture scale_to(const picture &source, int size) {
    picture out{size, size, std::vector<float>(4 * size * size)};
    // Source pixels per target pixel, taken from the width for both axes, so the source has to be
    // square.
    const float step = static_cast<float>(source.width) / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 4; ++c) {
                float value = 0;
                if (step > 1) {
                    // The footprint in source coordinates. From 100 to 48 pixels the step is about
                    // 2.083, so target column 1 covers 2.083 to 4.167: source columns 2, 3 and 4
                    // with weights 0.917, 1 and 0.167.
                    const float x0 = x * step, x1 = x0 + step, y0 = y * step, y1 = y0 + step;
                    float weight = 0;
                    for (int sy = static_cast<int>(y0); sy < std::ceil(y1); ++sy)
                        for (int sx = static_cast<int>(x0); sx < std::ceil(x1); ++sx) {
                            const float w =
                                (std::min<float>(x1, sx + 1) - std::max<float>(x0, sx)) *
                                (std::min<float>(y1, sy + 1) - std::max<float>(y0, sy));
                            value += w * sample(source, sx, sy, c);
                            weight += w;
                        }
                    // Dividing by the summed weights keeps the mean right even where rounding
                    // makes them differ slightly from step * step.
                    value /= weight;
                } else {
                    // Maps pixel centre to pixel centre, hence the halves. At equal size fx is
                    // just x and the picture is copied unchanged.
                    const float fx = (x + 0.5f) * step - 0.5f, fy = (y + 0.5f) * step - 0.5f;
                    // Needs floor, since a cast would round negative positions towards zero. From
                    // 100 to 200 pixels, column 0 lies at -0.25: ix is -1 and tx 0.75, and sample
                    // turns column -1 into column 0.
                    const int ix = static_cast<int>(std::floor(fx)),
                              iy = static_cast<int>(std::floor(fy));
                    const float tx = fx - ix, ty = fy - iy;
                    value = (sample(source, ix, iy, c) * (1 - tx) +
                             sample(source, ix + 1, iy, c) * tx) *
                                (1 - ty) +
                            (sample(source, ix, iy + 1, c) * (1 - tx) +
                             sample(source, ix + 1, iy + 1, c) * tx) *
                                ty;
                }
                out.rgba[4 * (y * size + x) + c] = value;
            }
    return out;
}

bool write_window_icon(const std::string &path, const picture &icon) {
    FILE *file = std::fopen(path.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
        return false;
    }
    // REUSE-IgnoreStart
    std::fprintf(file, "// SPDX-FileCopyrightText: the Mancala maintainers\n"
                       "// SPDX-License-Identifier: MIT\n\n");
    // REUSE-IgnoreEnd
    std::fprintf(file, "// Drawn by tools/icons/make_icons from the game's pictures; not edited by "
                       "hand.\n#include \"gfx/window_icon.h\"\n\n"
                       "const std::array<uint8_t, WINDOW_ICON_BYTES> WINDOW_ICON_RGB = {{\n");
    // Four pixels to a line, each line named by its first pixel's column and row, which also
    // keeps clang-format from packing the lines.
    for (int pixel = 0; pixel < icon.width * icon.height; pixel += 4) {
        std::fputs("   ", file);
        for (int b = 3 * pixel; b < 3 * (pixel + 4); ++b) {
            const float value = std::clamp(icon.rgba[4 * (b / 3) + b % 3], 0.0f, 1.0f);
            std::fprintf(file, " 0x%02lX,", std::lround(value * 255));
        }
        std::fprintf(file, " // %d, %d\n", pixel % icon.width, pixel / icon.width);
    }
    std::fprintf(file, "}};\n");
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: %s ASSETS_DIR ICON_DIR WINDOW_ICON_SOURCE SIZE... [ICON_DIR SIZE...]...\n",
                     argv[0]);
        return 2;
    }
    const std::string assets = argv[1];
    std::string icons = argv[2];
    picture board, pit;
    if (!read_picture(assets + "/board.png", board) ||
        !read_picture(assets + "/images/stone00-50x50.png", pit))
        return 1;
    // The first two columns of cells, (10, 56) to (110, 156), with a few stones in each.
    const int counts[2][2] = {{4, 3}, {2, 5}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            char name[64];
            std::snprintf(name, sizeof name, "/images/stone%02d-50x50.png", counts[row][column]);
            picture stones;
            if (!read_picture(assets + name, stones))
                return 1;
            lay(board, pit, 10 + 50 * column, 56 + 50 * row);
            lay(board, stones, 10 + 50 * column, 56 + 50 * row);
        }
    const picture square = cut(board, 10, 56, 100);
    bool ok = true;
    for (int i = 4; i < argc; ++i) {
        // A word that is no number names the folder of the sizes after it.
        if (argv[i][0] < '0' || argv[i][0] > '9') {
            icons = argv[i];
            continue;
        }
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 512) {
            std::fprintf(stderr, "make_icons: size %s is not 8 to 512\n", argv[i]);
            return 2;
        }
        ok &= write_picture(icons + "/mancala-" + std::to_string(size) + ".png",
                            scale_to(square, size));
    }
    ok &= write_window_icon(argv[3], scale_to(square, WINDOW_ICON_SIZE));
    return ok ? 0 : 1;
}
