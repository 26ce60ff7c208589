// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include "support/death_test_emulator.h"

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    route_death_tests_through_emulator();
    return RUN_ALL_TESTS();
}
