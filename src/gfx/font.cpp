// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "gfx/font.h"

#include <SDL.h>

#include "gfx/screen.h"
#include "gfx/text_characters.h"

// Draws fixed-width text straight into the 16-bit screen pixels. print_text sets only the ink
// pixels, while print_text_on_backdrop also repaints the pixels around them, so new text replaces
// what the cell showed. Those background colours come from text_backdrop_colors when it is set,
// else from text_backdrop converted pixel by pixel, else they are 0. Nothing here clips, so
// callers must keep text within the screen.
SDL_Surface *text_backdrop = nullptr;
const uint16_t *text_backdrop_colors = nullptr;
int text_backdrop_pitch_pixels = 0;

static const uint8_t *glyph_rows(uint8_t code) {
    return font_6x10_glyphs.data() + code * FONT_HEIGHT;
}

static bool glyph_bit(const uint8_t *glyph, int row, int column) {
    // The leftmost pixel is the highest bit used: at width 6, column 0 reads bit 5 and column 5
    // reads bit 0.
    return (glyph[row] >> (FONT_WIDTH - 1 - column)) & 1;
}

void print_text(int x, int y, const char *text, uint32_t color) {
    const auto value = static_cast<uint16_t>(color);
    // Each byte selects a glyph as it is, without the decoding that print_text_on_backdrop does.
    for (auto p = reinterpret_cast<const uint8_t *>(text); *p; ++p, x += FONT_WIDTH) {
        const uint8_t *glyph = glyph_rows(*p);
        uint16_t *row = pixel_at(x, y);
        for (int r = 0; r < FONT_HEIGHT; ++r, row += SCREEN_PITCH_PIXELS) {
            if (glyph[r] == 0)
                continue;
            for (int k = 0; k < FONT_WIDTH; ++k)
                if (glyph_bit(glyph, r, k))
                    row[k] = value;
        }
    }
}

// The mask of a pixel's byte at offset byte_index, as SDL packs 3- and 4-byte pixels.
static uint32_t mask_of_byte(int byte_index, int bytes_per_pixel) {
    // For 3-byte pixels, byte 0 has mask 0x0000FF on a little-endian machine and 0xFF0000 on a
    // big-endian one.
    const int shift =
        SDL_BYTEORDER == SDL_LIL_ENDIAN ? 8 * byte_index : 8 * (bytes_per_pixel - 1 - byte_index);
    return 0xFFu << shift;
}

bool can_serve_as_backdrop(const SDL_Surface *picture) {
    if (!picture || !picture->pixels || picture->w < SCREEN_WIDTH || picture->h < SCREEN_HEIGHT)
        return false;
    const SDL_PixelFormat *format = picture->format;
    const int bytes = format->BytesPerPixel;
    // backdrop_color reads red, green and blue as bytes 0, 1 and 2 without consulting the masks,
    // so any other layout is refused.
    return !format->palette && (bytes == 3 || bytes == 4) &&
           format->Rmask == mask_of_byte(0, bytes) && format->Gmask == mask_of_byte(1, bytes) &&
           format->Bmask == mask_of_byte(2, bytes);
}

// Reads the picture without looking: can_serve_as_backdrop vetted it when it was loaded.
static uint32_t backdrop_color(int px, int py) {
    if (!text_backdrop)
        return 0;
    // pitch is in bytes and can include row padding, so only px is scaled by the pixel size.
    const auto *rgb = static_cast<const uint8_t *>(text_backdrop->pixels) +
                      py * text_backdrop->pitch + px * text_backdrop->format->BytesPerPixel;
    return map_color(rgb[0], rgb[1], rgb[2]);
}

static void draw_opaque_cell(int x, int y, uint8_t code, uint16_t ink) {
    const uint8_t *glyph = glyph_rows(code);
    if (text_backdrop_colors) {
        // This pitch counts pixels, as the pointer steps in 16-bit colours.
        const uint16_t *back = text_backdrop_colors + y * text_backdrop_pitch_pixels + x;
        uint16_t *row = pixel_at(x, y);
        for (int r = 0; r < FONT_HEIGHT; ++r, row += SCREEN_PITCH_PIXELS) {
            for (int k = 0; k < FONT_WIDTH; ++k)
                row[k] = glyph_bit(glyph, r, k) ? ink : back[k];
            back += text_backdrop_pitch_pixels;
        }
        return;
    }
    for (int r = 0; r < FONT_HEIGHT; ++r)
        for (int k = 0; k < FONT_WIDTH; ++k)
            *pixel_at(x + k, y + r) =
                glyph_bit(glyph, r, k) ? ink : static_cast<uint16_t>(backdrop_color(x + k, y + r));
}

void print_text_on_backdrop(int x, int y, const char *text, uint32_t color) {
    const auto ink = static_cast<uint16_t>(color);
    for (const char *p = text; *p; x += FONT_WIDTH) {
        int bytes = 1;
        const uint8_t code = decode_character(p, bytes);
        draw_opaque_cell(x, y, code, ink);
        // Advances by the bytes decoded, while x moves one cell per character.
        p += bytes;
    }
}
