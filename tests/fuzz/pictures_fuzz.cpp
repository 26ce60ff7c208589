// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <png.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/upward_hooks.h"
#include "fuzz_folder.h"
#include "gfx/font.h"
#include "gfx/pictures.h"
#include "gfx/screen.h"
#include "ui/help_text.h"
#include "ui/help_viewer.h"
#include "ui/settings_menu.h"

// Random pictures as background.png and help.png, drawn as the menu's and the help's backdrops:
// any size, colour type, bit depth, palette, interlacing, and files cut short, or the input's
// bytes as they are. Whatever the file, drawing reads no byte outside the picture, and a
// picture kept as a backdrop is one the text can be drawn over.

namespace {

struct png_format {
    int color_type;
    std::array<int, 5> depths; // the bit depths PNG allows for it, 0 past the last
};

constexpr std::array<png_format, 5> PNG_FORMATS = {{
    {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},
    {PNG_COLOR_TYPE_RGB, {8, 16, 0, 0, 0}},
    {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8, 0}},
    {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16, 0, 0, 0}},
    {PNG_COLOR_TYPE_RGBA, {8, 16, 0, 0, 0}},
}};

// Reads the input a byte at a time, and zeros once it runs out.
struct byte_source {
    const uint8_t *data;
    size_t size;
    size_t next = 0;
    uint8_t take() { return next < size ? data[next++] : 0; }
    unsigned take16() { return take() | unsigned{take()} << 8; }
    // Round and round, so that small inputs still give varied pictures.
    uint8_t take_cycling() { return size ? data[next++ % size] : 0; }
};

void append_to_vector(png_structp png, png_bytep bytes, png_size_t length) {
    auto *out = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}

void ignore_png_warning(png_structp, png_const_charp) {}
void return_from_png_error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

struct picture_plan {
    png_uint_32 width, height;
    int color_type, bit_depth, interlace;
    std::vector<png_color> palette;
};

// Outside the setjmp frame, so that a libpng error jumps over nothing that owns memory.
std::vector<png_byte> row_buffer;

bool encode(png_structp png, png_infop info, const picture_plan &plan, byte_source &pixels,
            std::vector<uint8_t> &out) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &out, append_to_vector, nullptr);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, plan.width, plan.height, plan.bit_depth, plan.color_type,
                 plan.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!plan.palette.empty())
        png_set_PLTE(png, info, plan.palette.data(), static_cast<int>(plan.palette.size()));
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    row_buffer.resize(png_get_rowbytes(png, info));
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < plan.height; ++y) {
            for (png_byte &b : row_buffer)
                b = static_cast<png_byte>(pixels.take_cycling() ^ y);
            png_write_row(png, row_buffer.data());
        }
    png_write_end(png, info);
    return true;
}

// A PNG built from the input: the first bytes choose its header, the rest feed its pixels.
std::vector<uint8_t> make_png(byte_source &in, picture_plan &plan) {
    plan.width = 1 + in.take16() % 400;
    plan.height = 1 + in.take16() % 300;
    const uint8_t format_byte = in.take();
    const png_format &format = PNG_FORMATS[(format_byte & 0x07) % PNG_FORMATS.size()];
    plan.color_type = format.color_type;
    int depth_count = 0;
    while (depth_count < 5 && format.depths[depth_count])
        ++depth_count;
    plan.bit_depth = format.depths[((format_byte >> 3) & 0x0F) % depth_count];
    plan.interlace = (format_byte & 0x80) ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE;
    if (plan.color_type == PNG_COLOR_TYPE_PALETTE) {
        const int entries = 1 + in.take() % (1 << plan.bit_depth);
        for (int i = 0; i < entries; ++i)
            plan.palette.push_back({in.take(), in.take(), in.take()});
    }
    byte_source pixels{in.data + in.next, in.size - in.next};

    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, return_from_png_error,
                                              ignore_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || !encode(png, info, plan, pixels, out))
        out.clear();
    if (png)
        png_destroy_write_struct(&png, info ? &info : nullptr);
    return out;
}

void check_backdrop(bool too_large) {
    if (text_backdrop && (too_large || !can_serve_as_backdrop(text_backdrop)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    enter_fuzz_folder();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    install_upward_hooks();
    if (!open_screen())
        std::abort();
    // Long lines and the UTF-8 pairs, so that the help's cells cover the whole screen.
    std::string help;
    for (int i = 0; i < 30; ++i)
        help += std::string(60, static_cast<char>('A' + i % 26)) + "\xC3\xA9\n";
    write_whole_file("./help.txt", reinterpret_cast<const uint8_t *>(help.data()), help.size());
    return 0;
}

// Byte 0: bit 0 the input's own bytes as the file, else a PNG built from the rest; bit 1 which
// picture gets it (the other is left missing); bits 2-7 with byte 1 where a built file is cut
// (0: whole). With the input's own bytes, bit 0 of byte 1 adds a sparse 20 GB after them: a file
// that large is never a picture, and is not read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    const bool raw = data[0] & 1;
    const char *name = (data[0] & 2) ? "./help.png" : "./background.png";
    byte_source in{data + 2, size - 2};
    picture_plan plan{};
    std::vector<uint8_t> file =
        raw ? std::vector<uint8_t>(data + 2, data + size) : make_png(in, plan);
    const unsigned cut = (data[0] >> 2) | unsigned{data[1]} << 6;
    if (!raw && cut != 0 && cut < file.size())
        file.resize(cut);
    // Declared larger than the screen: refused whole or cut, since only the header is looked at.
    const bool sparse_tail = raw && (data[1] & 1);
    const bool too_large =
        sparse_tail || (!raw && !file.empty() && (plan.width > 320 || plan.height > 240));

    std::remove("./help.png");
    std::remove("./background.png");
    write_whole_file(name, file.data(), file.size());
    if (sparse_tail)
        add_sparse_tail(name, FUZZ_SPARSE_TAIL_BYTES);
    forget_pictures();
    draw_settings_menu();
    check_backdrop(too_large);
    draw_help_page();
    check_backdrop(too_large);
    // Every cell of the screen drawn over the backdrop, for both pictures.
    const std::string row(53, ' ');
    for (int r = 0; r < 24; ++r)
        print_text_on_backdrop(0, 10 * r, row.c_str(), 0xFFFF);
    show_background_picture();
    check_backdrop(too_large);
    for (int r = 0; r < 24; ++r)
        print_text_on_backdrop(0, 10 * r, row.c_str(), 0xFFFF);
    return 0;
}
