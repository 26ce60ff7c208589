// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "font.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace art {

// Reads a BDF font into glyph bitmaps and turns strings into byte masks, one row per pixel line,
// with 1 for ink. load has to run first, because the other methods use the glyphs and ascent it
// stores. mask lays glyphs along a pen position; draw blends its set cells onto a canvas, and
// tight_mask calls it per character to repack the ink with a fixed gap.
bool bdf_font::load(const std::string &path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cannot open font %s\n", path.c_str());
        return false;
    }
    std::string line;
    glyph current;
    int encoding = -1;
    bool in_bitmap = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        // Bitmap rows carry no keyword, so this test comes first and every line up to ENDCHAR is
        // read as hex.
        if (in_bitmap) {
            if (key == "ENDCHAR") {
                in_bitmap = false;
                // Characters outside 0 to 255, or without an encoding, are parsed but not stored.
                if (encoding >= 0 && encoding < 256)
                    glyphs_[static_cast<size_t>(encoding)] = current;
                continue;
            }
            const unsigned long bits = std::stoul(key, nullptr, 16);
            // The digit count, not the value, fixes the position of the leftmost pixel, so leading
            // zeros count. For "A0" with width 6, bits 7 down to 2 give 1 0 1 0 0 0, and the
            // padding is ignored.
            const int nbits = static_cast<int>(key.size()) * 4;
            std::vector<bool> row(static_cast<size_t>(current.width));
            for (int x = 0; x < current.width; ++x)
                row[static_cast<size_t>(x)] = (bits >> (nbits - 1 - x)) & 1u;
            current.rows.push_back(row);
        } else if (key == "FONT_ASCENT") {
            words >> ascent_;
        } else if (key == "FONT_DESCENT") {
            words >> descent_;
        } else if (key == "STARTCHAR") {
            // Resetting both keeps rows and codes of the previous character from leaking into this
            // one.
            current = glyph{};
            encoding = -1;
        } else if (key == "ENCODING") {
            words >> encoding;
        } else if (key == "DWIDTH") {
            words >> current.advance;
        } else if (key == "BBX") {
            words >> current.width >> current.height >> current.x_offset >> current.y_offset;
        } else if (key == "BITMAP") {
            in_bitmap = true;
        }
    }
    // Success depends on a positive ascent, not on how many glyphs were read.
    return ascent_ > 0;
}

int bdf_font::text_width(const std::string &text) const {
    int w = 0;
    for (const char c : text)
        w += get(static_cast<unsigned char>(c)).advance;
    return w;
}

// (x, y) is the top-left corner of the text line, not the baseline; blend clips what falls
// outside.
void bdf_font::draw(canvas &dst, int x, int y, const std::string &text, const rgba &colour) const {
    int w = 0;
    int h = 0;
    const auto bits = mask(text, w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (bits[static_cast<size_t>(j * w + i)])
                dst.blend(x + i, y + j, colour);
}

std::vector<std::uint8_t> bdf_font::mask(const std::string &text, int &mask_w, int &mask_h) const {
    mask_w = text_width(text);
    mask_h = line_height();
    std::vector<std::uint8_t> bits(static_cast<size_t>(mask_w * mask_h), 0);
    int pen = 0;
    for (const char c : text) {
        const glyph &g = get(static_cast<unsigned char>(c));
        // The baseline sits ascent_ rows down and y_offset lifts the glyph's bottom edge from it.
        // With ascent 8 and height 7, offset 0 starts at row 1 and offset -2 at row 3.
        const int top = ascent_ - g.y_offset - g.height;
        for (int j = 0; j < g.height; ++j) {
            for (int i = 0; i < g.width; ++i) {
                const int x = pen + g.x_offset + i;
                const int y = top + j;
                // The mask is as wide as the summed advances, so ink reaching past either end, or
                // above or below the line, is cut off.
                if (g.rows[static_cast<size_t>(j)][static_cast<size_t>(i)] && x >= 0 &&
                    x < mask_w && y >= 0 && y < mask_h)
                    bits[static_cast<size_t>(y * mask_w + x)] = 1;
            }
        }
        pen += g.advance;
    }
    return bits;
}

std::vector<std::uint8_t> bdf_font::tight_mask(const std::string &text, int gap, int &mask_w,
                                               int &mask_h) const {
    std::vector<std::vector<std::uint8_t>> columns; // columns of the final mask
    for (const char c : text) {
        int w = 0;
        int h = 0;
        // Rendering one character at a time keeps a neighbour's overhanging ink out of the search
        // for its first and last columns.
        const auto one = mask(std::string(1, c), w, h);
        int first = w;
        int last = -1;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (one[static_cast<size_t>(y * w + x)]) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        if (last < 0) { // blank glyph such as a space keeps part of its width
            first = 0;
            // Subtracting gap here cancels the gap added below: a 12-wide space with gap 2 gets
            // last = 3 and yields columns 0 to 5, half its width.
            last = w / 2 - 1 - gap;
        }
        // Columns past the last ink are blank and form the gap. Ink in columns 2 to 9 of 12 with
        // gap 3 runs to column 12, which lies outside the glyph mask and is left zero.
        for (int x = first; x <= last + gap; ++x) {
            std::vector<std::uint8_t> col(static_cast<size_t>(h), 0);
            if (x < w)
                for (int y = 0; y < h; ++y)
                    col[static_cast<size_t>(y)] = one[static_cast<size_t>(y * w + x)];
            columns.push_back(col);
        }
    }
    // Drop the trailing gap so centring uses the ink alone.
    for (int i = 0; i < gap && !columns.empty(); ++i)
        columns.pop_back();
    // Empty text gives width 0 but still the full line height.
    mask_w = static_cast<int>(columns.size());
    mask_h = line_height();
    std::vector<std::uint8_t> bits(static_cast<size_t>(mask_w * mask_h), 0);
    for (int x = 0; x < mask_w; ++x)
        for (int y = 0; y < mask_h; ++y)
            bits[static_cast<size_t>(y * mask_w + x)] =
                columns[static_cast<size_t>(x)][static_cast<size_t>(y)];
    return bits;
}

} // namespace art
