// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/text_characters.h"
#include "support/dummy_screen.h"

namespace {

constexpr uint16_t INK = 0xF800;
// Neither ink nor black, so an untouched pixel can be told from one that opaque text painted
// black.
constexpr uint16_t PAPER = 0x0421;

// A full-screen RGB picture whose colour depends on the position, like a backdrop.
SDL_Surface *make_backdrop() {
    SDL_Surface *s =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            // Rows are found through the pitch, because a surface may pad its rows beyond 3 bytes
            // a pixel.
            auto *p = static_cast<uint8_t *>(s->pixels) + y * s->pitch + x * 3;
            // Values past 255 wrap, so column 300 stores 44. The caller owns the surface and frees
            // it.
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x + y);
        }
    return s;
}

class Font : public ::testing::Test {
  protected:
    void SetUp() override {
        open_test_screen();
        fill_screen(PAPER);
        text_backdrop = nullptr;
    }
    // The backdrop test frees its picture while text_backdrop still points to it, so the pointer
    // must not reach the next test.
    void TearDown() override { text_backdrop = nullptr; }

    static bool ink(uint8_t glyph, int row, int column) {
        // A glyph takes ten bytes, one a row, with bit 5 as the leftmost column. Row 5 of the A is
        // 0x3E, binary 111110: columns 0 to 4 have ink and column 5 has none.
        return (font_6x10_glyphs[glyph * 10 + row] >> (5 - column)) & 1;
    }
    // Draws text from (0, 0) with no backdrop and checks that it shows glyphs, one cell each.
    void expect_text_draws(const char *text, const std::vector<uint8_t> &glyphs) const {
        // Clears what the previous case drew, which the check after the last cell depends on.
        fill_screen(PAPER);
        print_text_on_backdrop(0, 0, text, INK);
        int x = 0;
        for (uint8_t glyph : glyphs) {
            expect_cell(x, 0, glyph, [](int, int) { return uint16_t{0}; });
            x += 6;
        }
        // Opaque text writes whole cells, so an extra character would have overwritten the paper
        // here.
        EXPECT_EQ(screen_pixel(x, 0), PAPER) << "pen advanced once per character: " << text;
    }
    // Checks that the cell at (x, y) shows glyph with ink and, elsewhere, expected(px, py).
    template <typename F> void expect_cell(int x, int y, uint8_t glyph, F expected) const {
        for (int r = 0; r < 10; ++r)
            for (int k = 0; k < 6; ++k) {
                const uint16_t want = ink(glyph, r, k) ? INK : expected(x + k, y + r);
                // ASSERT leaves this function at the first wrong pixel, which gives one message
                // for a bad cell instead of up to 60.
                ASSERT_EQ(screen_pixel(x + k, y + r), want)
                    << "glyph " << int(glyph) << " at " << x + k << "," << y + r;
            }
    }
};

TEST_F(Font, GlyphTableFollowsTheLayout) {
    EXPECT_EQ(FONT_WIDTH, 6);
    EXPECT_EQ(FONT_HEIGHT, 10);
    const uint8_t a[10] = {0x00, 0x08, 0x14, 0x22, 0x22, 0x3E, 0x22, 0x22, 0x00, 0x00};
    const uint8_t g[10] = {0x00, 0x00, 0x00, 0x1E, 0x22, 0x22, 0x1E, 0x02, 0x22, 0x1C};
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(font_6x10_glyphs['A' * 10 + r], a[r]);
        EXPECT_EQ(font_6x10_glyphs['g' * 10 + r], g[r]);
    }
    for (int c = 0; c < 256; ++c) {
        bool blank = true;
        for (int r = 0; r < 10; ++r) {
            EXPECT_EQ(font_6x10_glyphs[c * 10 + r] & 0xC0, 0) << "bits 6 and 7 unused, glyph " << c;
            blank = blank && font_6x10_glyphs[c * 10 + r] == 0;
        }
        // The space and codes 0x7F to 0xA0 must be empty and the other codes from 0x21 up must
        // have ink. Codes below 0x20 are held to neither.
        const bool must_be_blank = c == 0x20 || (c >= 0x7F && c <= 0xA0);
        if (must_be_blank) {
            EXPECT_TRUE(blank) << c;
        } else if (c >= 0x21) {
            EXPECT_FALSE(blank) << c;
        }
    }
}

TEST_F(Font, PrintTextDrawsOnlyTheInkAndLeavesTheRestOfTheCell) {
    print_text(10, 10, "A", INK);
    expect_cell(10, 10, 'A', [](int, int) { return PAPER; });
    // The pixels on both sides of the cell show that nothing spills over.
    EXPECT_EQ(screen_pixel(16, 10), PAPER);
    EXPECT_EQ(screen_pixel(9, 10), PAPER);
    // The bar of the A: row 5, columns 0 to 4.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(screen_pixel(10 + k, 15), INK);
}

TEST_F(Font, AnEmptyTextChangesNothing) {
    print_text(0, 0, "", INK);
    print_text_on_backdrop(0, 0, "", INK);
    // An empty string has no cells, so even the opaque variant must not write a background.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(screen_pixel(x, y), PAPER);
}

TEST_F(Font, PrintTextDrawsALineFeedAsItsGlyphOnTheSameLine) {
    print_text(0, 0, "a\nb", INK);
    // The line feed takes a cell of its own, so b starts at x = 12 and y stays 0.
    expect_cell(0, 0, 'a', [](int, int) { return PAPER; });
    expect_cell(6, 0, '\n', [](int, int) { return PAPER; });
    expect_cell(12, 0, 'b', [](int, int) { return PAPER; });
}

TEST_F(Font, OnTheBackdropEveryPixelOfTheCellIsWritten) {
    print_text_on_backdrop(20, 30, "Ag", INK);
    // Without a backdrop the pixels around the ink turn black instead of keeping the paper.
    expect_cell(20, 30, 'A', [](int, int) { return uint16_t{0}; });
    expect_cell(26, 30, 'g', [](int, int) { return uint16_t{0}; });

    SDL_Surface *picture = make_backdrop();
    text_backdrop = picture;
    print_text_on_backdrop(100, 200, "x", INK);
    // The background is taken from the picture at the pixel's own screen position, not from the
    // picture's corner, so the text appears to lie on the picture.
    expect_cell(100, 200, 'x',
                [](int px, int py) { return static_cast<uint16_t>(map_color(px, py, px + py)); });
    SDL_FreeSurface(picture);
}

TEST_F(Font, TwoByteSequencesDrawTheirLatinOneGlyph) {
    const struct {
        const char *text;
        std::vector<uint8_t> glyphs;
    } cases[] = {
        {"\xC3\xA9", {0xE9}},
        {"\xC2\xB0", {0xB0}},
        {"\xE9", {0xE9}},
        {"e\xC3", {'e', 0xC3}},
        // A byte that would begin a sequence but is not followed by one is Latin-1 itself.
        {"\xC2\xC3\xA9", {0xC2, 0xE9}},
        {"N\xC3O S\xC3O", {'N', 0xC3, 'O', ' ', 'S', 0xC3, 'O'}},
        {"\xC2 ", {0xC2, ' '}},
        {"\xC3\xC3", {0xC3, 0xC3}},
    };
    for (const auto &c : cases)
        expect_text_draws(c.text, c.glyphs);
}

// The font has no glyph past U+00FF: each such character is one cell of the font's empty box,
// however many bytes it takes. Bytes that are not UTF-8 (a Latin-1 file) stay a glyph each.
TEST_F(Font, CharactersTheFontLacksDrawOnePlaceholderEach) {
    // The euro case is split into two literals because b is a hex digit and would otherwise become
    // part of the \xAC escape.
    const struct {
        const char *text;
        std::vector<uint8_t> glyphs;
    } cases[] = {
        {"\xC4\x80", {GLYPH_MISSING}},
        {"a\xE2\x82\xAC"
         "b",
         {'a', GLYPH_MISSING, 'b'}},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", {GLYPH_MISSING, GLYPH_MISSING}},
        {"\xE2\x82", {0xE2, 0x82}},       // cut short: each byte its own glyph
        {"\xE9t\xE9", {0xE9, 't', 0xE9}}, // Latin-1
        {"\xE2x", {0xE2, 'x'}},
    };
    for (const auto &c : cases)
        expect_text_draws(c.text, c.glyphs);
    // The cell checks would also pass with a blank placeholder, so its ink is checked separately.
    bool box_has_ink = false;
    for (int r = 0; r < 10; ++r)
        box_has_ink = box_has_ink || font_6x10_glyphs[GLYPH_MISSING * 10 + r] != 0;
    EXPECT_TRUE(box_has_ink) << "the placeholder can be seen";
}

TEST_F(Font, FiftyThreeGlyphsFillTheLine) {
    const std::string line(53, '#');
    print_text_on_backdrop(0, 0, line.c_str(), INK);
    // 53 cells of 6 pixels cover x 0 to 317. The last two columns keep the paper, as a 54th cell
    // would need 324 pixels.
    for (int x = 0; x < 320; ++x)
        EXPECT_EQ(screen_pixel(x, 5) != PAPER, x <= 317) << x;
}

// The opaque text reads the first three bytes of a backdrop pixel as red, green and blue, at any
// screen position: only a picture that covers the screen in that layout can serve.
TEST_F(Font, OnlyAFullScreenTruecolourPictureCanServeAsBackdrop) {
    // SDL masks apply to the pixel as a number, while the text code reads bytes in memory. For red
    // to be the first byte, its mask is the lowest byte on little-endian machines and the highest
    // on big-endian ones.
    const bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    const uint32_t r24 = little ? 0x0000FF : 0xFF0000, b24 = little ? 0xFF0000 : 0x0000FF;
    const uint32_t r32 = little ? 0x000000FF : 0xFF000000, g32 = little ? 0x0000FF00 : 0x00FF0000,
                   b32 = little ? 0x00FF0000 : 0x0000FF00, a32 = little ? 0xFF000000 : 0x000000FF;
    // A picture may be larger than 320 by 240, but one missing row or column rules it out, as do
    // blue in the first byte and depths below 24 bits.
    const struct {
        const char *what;
        int width, height, depth;
        uint32_t r, g, b, a;
        bool serves;
    } cases[] = {
        {"24-bit RGB", 320, 240, 24, r24, 0x00FF00, b24, 0, true},
        {"32-bit RGBA", 320, 240, 32, r32, g32, b32, a32, true},
        {"larger than the screen", 400, 300, 24, r24, 0x00FF00, b24, 0, true},
        {"24-bit with blue first", 320, 240, 24, b24, 0x00FF00, r24, 0, false},
        {"one row short", 320, 239, 24, r24, 0x00FF00, b24, 0, false},
        {"one column short", 319, 240, 32, r32, g32, b32, a32, false},
        {"one row", 320, 1, 32, r32, g32, b32, a32, false},
        {"16-bit", 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0, false},
        {"8-bit palettised", 320, 240, 8, 0, 0, 0, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface *picture =
            SDL_CreateRGBSurface(SDL_SWSURFACE, c.width, c.height, c.depth, c.r, c.g, c.b, c.a);
        // A null surface is refused too, so a failed creation would let the refusal cases pass
        // without testing anything.
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(can_serve_as_backdrop(picture), c.serves);
        SDL_FreeSurface(picture);
    }
    EXPECT_FALSE(can_serve_as_backdrop(nullptr));
}

} // namespace
