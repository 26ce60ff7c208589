// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

// Minimal reader for the fixed-width X11 BDF bitmap fonts kept beside the generator.
#pragma once

#include "canvas.hpp"

#include <array>
#include <string>
#include <vector>

namespace art {

struct glyph {
    int width = 0;
    int height = 0;
    int x_offset = 0;
    int y_offset = 0;
    int advance = 0;
    std::vector<std::vector<bool>> rows; // rows[y][x], top row first
};

class bdf_font {
  public:
    bool load(const std::string &path);

    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int line_height() const { return ascent_ + descent_; }
    const glyph &get(unsigned char c) const { return glyphs_[c]; }
    int text_width(const std::string &text) const;

    // Draws crisp text whose cell top-left is (x, y), background left untouched.
    void draw(canvas &dst, int x, int y, const std::string &text, const rgba &colour) const;
    // Writes the text as a 0/1 mask (one byte per pixel) sized to the text cell.
    std::vector<std::uint8_t> mask(const std::string &text, int &mask_w, int &mask_h) const;
    // Same, but set proportionally: each glyph's ink followed by `gap` blank columns.
    std::vector<std::uint8_t> tight_mask(const std::string &text, int gap, int &mask_w,
                                         int &mask_h) const;

  private:
    std::array<glyph, 256> glyphs_{};
    int ascent_ = 0;
    int descent_ = 0;
};

} // namespace art
