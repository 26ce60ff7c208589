// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

struct SDL_Surface;

// The one font: 6 by 10 pixels, a byte per glyph row with the leftmost pixel in bit 5.
constexpr int FONT_WIDTH = 6;
constexpr int FONT_HEIGHT = 10;
constexpr int FONT_GLYPH_BYTES = 256 * FONT_HEIGHT;

extern const std::array<uint8_t, FONT_GLYPH_BYTES> font_6x10_glyphs;

// The full-screen picture last shown behind menu or help text, or nullptr.
extern SDL_Surface *text_backdrop;
// The colours the opaque text takes from text_backdrop, map_color of each pixel, in rows of
// text_backdrop_pitch_pixels; nullptr when the text maps the picture's pixels itself.
extern const uint16_t *text_backdrop_colors;
extern int text_backdrop_pitch_pixels;

// True when the picture covers the whole screen with pixels that begin with their red, green and
// blue bytes (24- or 32-bit truecolour), which is what the opaque text reads from a backdrop.
bool can_serve_as_backdrop(const SDL_Surface *picture);

void print_text(int x, int y, const char *text, uint32_t color);
// Each character one cell: two-byte UTF-8 of U+0080..U+00FF draws its Latin-1 glyph, longer
// UTF-8 sequences GLYPH_MISSING, and any other byte its own glyph.
void print_text_on_backdrop(int x, int y, const char *text, uint32_t color);
