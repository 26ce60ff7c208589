// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>
#include <string>

#include "support/temp_dir.h"
#include "support/test_png.h"

// Every picture of the game as a plain colour of its own, so each pixel tells which one put it
// there: stone n in stone_colour(n), the board, the arrows and the backdrops in theirs.
rgba stone_colour(int n);
constexpr rgba BOARD_COLOUR{24, 48, 96, 255};
constexpr rgba DOWN_COLOUR{255, 0, 0, 255};
constexpr rgba UP_COLOUR{0, 0, 255, 255};
constexpr rgba SPLASH_COLOUR{90, 30, 30, 255};
constexpr rgba BACKGROUND_COLOUR{10, 40, 20, 255};
constexpr rgba HELP_COLOUR{30, 20, 60, 255};

void write_plain_pictures(const std::string &folder);
// A new folder holding the plain pictures, the working directory while it lives.
std::unique_ptr<temp_dir> enter_plain_pictures_folder();

// The 16-bit screen value of a picture colour.
uint16_t screen_value(rgba c);
