// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <string>

#include "e2e/game_flow.h"

namespace {

using WindowIcon = game_flow;

// Starts the game, reads the icon its window carries and compares it pixel by pixel with the
// 32-pixel icon in the source tree.
TEST_F(WindowIcon, TheDesktopWindowShowsTheIconDrawnFromTheBoard) {
    rgb_image expected;
    ASSERT_TRUE(
        read_test_png(std::string(MANCALA_SOURCE_DIR) + "/desktop/icons/mancala-32.png", expected));
    start();
    rgb_image icon;
    ASSERT_TRUE(read_window_icon(game, icon)) << "the window has no icon";
    // The sizes must agree before the loop, because pixel_of would read past the smaller picture.
    ASSERT_EQ(icon.width, expected.width);
    ASSERT_EQ(icon.height, expected.height);
    int differing = 0;
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            const rgb want = pixel_of(expected, x, y), got = pixel_of(icon, x, y);
            differing += want.r != got.r || want.g != got.g || want.b != got.b;
        }
    EXPECT_EQ(differing, 0);
}

} // namespace
