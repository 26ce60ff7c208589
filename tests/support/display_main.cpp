// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/death_test_emulator.h"

int main(int argc, char **argv) {
    // Drawing tests run on a real software surface with no window.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::testing::InitGoogleTest(&argc, argv);
    route_death_tests_through_emulator();
    return RUN_ALL_TESTS();
}
