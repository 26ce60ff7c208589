// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

// Composes mock game screens from the generated PNGs, for judging them by eye.
#include "art.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using art::canvas;
using art::rgb8;

// What the handheld shows: RGB565, truncated.
void to_screen(canvas &img) {
    // Works in place on each pixel: a channel goes to 8 bits, loses its low bits and is widened
    // again, so the written PNG has the banding of the reduced depth.
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            art::rgba &p = img.at(x, y);
            const auto q = [](float v, int bits) {
                const int byte = static_cast<int>(art::clamp01(v) * 255.0f + 0.5f);
                // Dropping low bits alone would darken white to 248, so the kept bits' top ones
                // refill the gap: 200 in 5 bits is 25, then 25 << 3 = 200, and 200 | (25 >> 2) =
                // 206, while 255 gives 31 and returns as 255.
                const int kept = byte >> (8 - bits);
                return static_cast<float>((kept << (8 - bits)) | (kept >> (2 * bits - 8))) / 255.0f;
            };
            // Green keeps 6 bits against 5 for red and blue, and whatever alpha the composition
            // left is replaced by opaque.
            p = {q(p.r, 5), q(p.g, 6), q(p.b, 5), 1.0f};
        }
    }
}

// Draws only the stones, so callers lay stones[0], the empty pit, first. stones needs an entry for
// every index up to max_pebble_picture; a count of zero or less draws nothing.
void draw_count(canvas &screen, const std::vector<canvas> &stones, int x, int y, int count) {
    if (count <= art::max_pebble_picture) {
        if (count > 0)
            screen.draw(stones[static_cast<size_t>(count)], x, y);
        return;
    }
    // Larger counts become full pictures piled up, each one pixel further right and down. With a
    // maximum of 10, 25 stones are 10 at shift 0, 10 at shift 1 and 5 at shift 2.
    int shift = 0;
    int left = count;
    // The strict comparison leaves a remainder from 1 to the maximum, so a count of 20 ends with a
    // full picture as its top layer rather than an empty one.
    while (left > art::max_pebble_picture) {
        screen.draw(stones[art::max_pebble_picture], x + shift, y + shift);
        left -= art::max_pebble_picture;
        ++shift;
    }
    if (left > 0)
        screen.draw(stones[static_cast<size_t>(left)], x + shift, y + shift);
}

void frame(canvas &screen) {
    const art::rgba black = rgb8(0, 0, 0);
    for (int x = art::frame_left; x <= art::frame_right; ++x) {
        screen.at(x, art::frame_top) = black;
        screen.at(x, art::frame_bottom) = black;
    }
    for (int y = art::frame_top; y <= art::frame_bottom; ++y) {
        screen.at(art::frame_left, y) = black;
        screen.at(art::frame_right, y) = black;
    }
}

// Both corners are inclusive, so x1 and y1 must be at most width - 1 and height - 1. An empty
// rectangle yields 0.
float max_luma(const canvas &img, int x0, int y0, int x1, int y1) {
    float m = 0.0f;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            m = std::max(m, art::luminance(img.at(x, y)));
    return m * 255.0f;
}

// Layers board, frame, pits, stones, arrows and text in that order, later ones covering earlier
// ones. stack_demo changes only the first status line; whether stacks appear depends on counts.
canvas game_screen(const canvas &board, const std::vector<canvas> &stones, const canvas &down,
                   const canvas &up, const art::fonts &f, const int (&counts)[2][6], int arrow_col,
                   bool stack_demo) {
    canvas s = board;
    frame(s);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 6; ++c) {
            const int x = art::cell_x(c);
            // Row 0 of counts is North's, row 1 South's.
            const int y = r == 0 ? art::north_row_y : art::south_row_y;
            s.draw(stones[0], x, y);
            draw_count(s, stones, x, y, counts[r][c]);
        }
    }
    // The 12-pixel arrows sit flush with the pit rows, which make_icons.cpp lays from y 56 to 156:
    // 44 + 12 = 56 above, and 156 directly below.
    s.draw(down, art::arrow_x(arrow_col), 44);
    s.draw(up, art::arrow_x(arrow_col), 156);
    f.small.draw(s, 10, 10, stack_demo ? "Awari - North is thinking..." : "Mancala - South to move",
                 rgb8(255, 255, 0));
    f.small.draw(s, 10, 20, "South sowed 7 stones from pit 3 and captured 4", rgb8(255, 255, 255));
    f.small.draw(s, 10, 30, "Left/Right: choose a pit   A: sow   Start: menu", rgb8(0, 240, 240));
    f.small.draw(s, 10, 180, "North 05 South 31", rgb8(255, 255, 255));
    return s;
}

} // namespace

// Exit status is 2 for a wrong argument count and 1 when a font or picture fails to load or a
// preview fails to be written.
int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSETS_DIR PREVIEW_DIR\n", argv[0]);
        return 2;
    }
    const std::string in = argv[1];
    const std::string out = argv[2];
    // An existing folder is fine; this overload throws if the folder cannot be created.
    std::filesystem::create_directories(out);
    art::fonts f;
    const std::string font_dir = ARTWORK_FONT_DIR;
    if (!f.small.load(font_dir + "/6x10.bdf") || !f.title.load(font_dir + "/12x24.bdf"))
        return 1;

    canvas board, splash, background, help, down, up;
    // Indexed by stone count, with slot 0 for the empty pit, hence the extra element.
    std::vector<canvas> stones(art::max_pebble_picture + 1);
    bool ok = art::read_png(in + "/board.png", board) &&
              art::read_png(in + "/splash.png", splash) &&
              art::read_png(in + "/background.png", background) &&
              art::read_png(in + "/help.png", help) &&
              art::read_png(in + "/images/down-12x12.png", down) &&
              art::read_png(in + "/images/up-12x12.png", up);
    // Testing ok here stops at the first failed read and skips the loop if a picture above already
    // failed.
    for (int n = 0; n <= art::max_pebble_picture && ok; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "/images/stone%02d-50x50.png", n);
        ok = art::read_png(in + name, stones[static_cast<size_t>(n)]);
    }
    if (!ok)
        return 1;

    const int counts_a[2][6] = {{0, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 13}};
    const int counts_b[2][6] = {{25, 17, 48, 11, 20, 4}, {14, 30, 0, 12, 22, 19}};
    canvas game_a = game_screen(board, stones, down, up, f, counts_a, 0, false);
    canvas game_b = game_screen(board, stones, down, up, f, counts_b, 3, true);

    canvas menu = background;
    const char *items[] = {"Rules .......... Awari",
                           "North player ... Computer",
                           "South player ... Human",
                           "Level .......... 3",
                           "Sound .......... On",
                           "Show moves ..... Off",
                           "Start game",
                           "Help",
                           "Quit"};
    const art::rgba menu_colours[] = {rgb8(192, 192, 192), rgb8(0, 255, 0), rgb8(255, 0, 0),
                                      rgb8(255, 255, 0), rgb8(0, 255, 255)};
    f.small.draw(menu, 10, 15, "Settings", rgb8(255, 255, 0));
    // Nine items share five colours in rotation, so item 5 starts again with the first colour.
    for (int i = 0; i < 9; ++i)
        f.small.draw(menu, 10, 35 + 14 * i, items[i], menu_colours[i % 5]);
    f.small.draw(menu, 10, 165 - 9, "Up/Down: choose  Left/Right: change  A: ok",
                 rgb8(0, 255, 255));

    canvas help_screen = help;
    const std::string sample =
        "Sow the stones of one pit, one by one, into the next pits counter-clockwise. ";
    // Fills the screen to show text at its densest: 24 rows of 10 pixels make 240. Each row starts
    // 17 characters further into the 77-character sample, wrapping round, so row 5 starts at 85 %
    // 77 = 8, the word "stones".
    for (int row = 0; row < 24; ++row) {
        std::string line;
        for (int i = 0; i < 53; ++i)
            line += sample[static_cast<size_t>((row * 17 + i) % static_cast<int>(sample.size()))];
        f.small.draw(help_screen, 0, row * 10, line, rgb8(0, 255, 255));
    }

    // Every stone picture over the empty pit, then a few stacks.
    canvas sheet(11 * 52 + 2, 2 * 52 + 2, rgb8(40, 40, 40));
    // Cells sit on the recess floor, copied from a board corner the pits leave bare.
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if ((x - 2) % 52 < 50 && (y - 2) % 52 < 50 && x >= 2 && y >= 2)
                sheet.at(x, y) = board.at(12 + (x % 3), 58 + (y % 3));
    // Columns are 50 pixels plus a gap of 2, so column 10 starts at 522 and the sheet's 574 pixels
    // leave a margin of 2 after it.
    for (int n = 0; n <= art::max_pebble_picture; ++n) {
        const int x = 2 + 52 * n;
        sheet.draw(stones[0], x, 2);
        draw_count(sheet, stones, x, 2, n);
        // One stacked count per column, indexed by n: raising max_pebble_picture above 10 needs
        // more entries here and a wider sheet.
        const int big[] = {11, 13, 15, 19, 20, 21, 25, 30, 36, 40, 48};
        sheet.draw(stones[0], x, 54);
        draw_count(sheet, stones, x, 54, big[n]);
    }

    // Holds pointers because to_screen changes the canvases themselves. board, background and help
    // are not listed, so the brightness figures below come from their unreduced colours.
    const std::pair<const char *, canvas *> shots[] = {{"game_a", &game_a}, {"game_b", &game_b},
                                                       {"menu", &menu},     {"help", &help_screen},
                                                       {"splash", &splash}, {"sheet", &sheet}};
    for (const auto &[name, img] : shots) {
        to_screen(*img);
        // A failed write clears ok but the remaining pictures are still written.
        ok &= art::write_png(out + "/" + name + ".png", *img, art::png_format::rgb);
    }

    std::printf("brightest backdrop under text (0-255 luma):\n");
    // The rectangles follow the text drawn above but are measured on backdrops without text:
    // status lines at y 10, 20 and 30, each 10 high, cover 10 to 39.
    std::printf("  board status lines  %.0f\n", max_luma(board, 10, 10, 319, 39));
    std::printf("  board score line    %.0f\n", max_luma(board, 10, 180, 319, 189));
    std::printf("  menu text area      %.0f\n", max_luma(background, 0, 15, 319, 165));
    std::printf("  help whole screen   %.0f\n", max_luma(help, 0, 0, 319, 239));
    return ok ? 0 : 1;
}
