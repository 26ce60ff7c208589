// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <string>

#include "support/test_png.h"

// Reads the game's screen back from captures and screenshots, knowing its pictures.
struct rgb {
    int r, g, b;
};

rgb pixel_of(const rgb_image &image, int x, int y);

// Loads the board and stone pictures of a run folder once.
struct board_pictures {
    rgb_image board;
    std::array<std::vector<uint8_t>, 11> stones; // 50x50 RGBA each
    bool loaded = false;
};
bool load_board_pictures(const std::string &folder, board_pictures &pictures);

// The stone count 0..10 whose picture, laid over the empty pit on the board, looks most like the
// 50x50 cell at (x, y); -1 when none comes close.
int identify_cell(const rgb_image &image, const board_pictures &pictures, int x, int y);

// The twelve pit counts the board view shows (each 0..10, -1 where unrecognised).
std::array<int, 12> read_pits(const rgb_image &image, const board_pictures &pictures);

// True when every ink pixel of text drawn at (x, y) in the 6x10 font has about that colour.
bool shows_text(const rgb_image &image, int x, int y, const std::string &text, rgb colour);

// How many pixels of window, which shows screen enlarged factor times, differ from the screen's
// pixel they show by more than tolerance in a channel.
int count_pixels_apart(const rgb_image &screen, const rgb_image &window, int factor, int tolerance);
