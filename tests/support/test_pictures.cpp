// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "support/test_pictures.h"

#include <cstdio>
#include <filesystem>

#include "gfx/screen.h"

// Fills a folder with one-colour pictures under the names listed here, each written by
// write_test_png. enter_plain_pictures_folder does so in a new temp_dir that the caller owns:
// dropping the pointer removes the pictures. stone_colour gives (8, 240, 64) for 0 and (208, 80,
// 64) for 10; from 13 on red would pass 255 and wrap.
rgba stone_colour(int n) {
    return {uint8_t(8 + 20 * n), uint8_t(240 - 16 * n), 64, 255};
}

uint16_t screen_value(rgba c) {
    return static_cast<uint16_t>(map_color(c.r, c.g, c.b));
}

void write_plain_pictures(const std::string &folder) {
    // Makes a colour function that ignores the position; it holds its own copy of c.
    auto plain = [](rgba c) { return [c](int, int) { return c; }; };
    std::filesystem::create_directories(folder + "/images");
    write_test_png(folder + "/board.png", 320, 240, plain(BOARD_COLOUR));
    write_test_png(folder + "/splash.png", 320, 240, plain(SPLASH_COLOUR));
    write_test_png(folder + "/background.png", 320, 240, plain(BACKGROUND_COLOUR));
    write_test_png(folder + "/help.png", 320, 240, plain(HELP_COLOUR));
    for (int n = 0; n <= 10; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "/images/stone%02d-50x50.png", n);
        write_test_png(folder + name, 50, 50, plain(stone_colour(n)));
    }
    write_test_png(folder + "/images/down-12x12.png", 12, 12, plain(DOWN_COLOUR));
    write_test_png(folder + "/images/up-12x12.png", 12, 12, plain(UP_COLOUR));
}

std::unique_ptr<temp_dir> enter_plain_pictures_folder() {
    auto folder = std::make_unique<temp_dir>();
    write_plain_pictures(folder->path());
    return folder;
}
