// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include "game/awari_move.h"
#include "rules_fixture.h"

namespace {

using AwariMove = rules_test;

// Every step is a stone sown or a pit captured.
// clang-format off
const move_case AWARI_CASES[] = {
    {"twelve stones lap the board and skip the emptied pit", SOUTH, 0,
     {12, 4, 4, 4, 4, 4,  4, 4, 4, 4, 4, 4},
     {0, 6, 5, 5, 5, 5,  5, 5, 5, 5, 5, 5}, {0, 0}, NORTH, 12},
    {"eleven stones end in pit 11 and capture back to pit 10", SOUTH, 0,
     {11, 0, 0, 0, 0, 0,  0, 0, 0, 0, 1, 1},
     {0, 1, 1, 1, 1, 1,  1, 1, 1, 1, 0, 0}, {4, 0}, NORTH, 13},
    {"seventeen stones lap and capture the 2 they make in pit 6", SOUTH, 0,
     {17, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 1},
     {0, 2, 2, 2, 2, 2,  0, 1, 1, 1, 1, 2}, {2, 0}, NORTH, 18},
    {"pits 8 and 7 captured, pit 6 with 4 kept", SOUTH, 5,
     {1, 0, 0, 0, 0, 3,  3, 1, 2, 0, 0, 0},
     {1, 0, 0, 0, 0, 0,  4, 0, 0, 0, 0, 0}, {5, 0}, NORTH, 5},
    {"pit 6 captured alone, South's own 2 in pit 5 kept", SOUTH, 4,
     {0, 0, 0, 0, 2, 1,  1, 0, 0, 0, 0, 3},
     {0, 0, 0, 0, 0, 2,  0, 0, 0, 0, 0, 3}, {2, 0}, NORTH, 3},
    {"North captures pits 2, 1 and 0 and does not wrap to pit 11", NORTH, 10,
     {1, 1, 2, 0, 3, 0,  0, 0, 0, 0, 4, 1},
     {0, 0, 0, 0, 3, 0,  0, 0, 0, 0, 0, 2}, {0, 7}, SOUTH, 7},
    {"a last stone making 4 captures nothing, not even the 2 before it", SOUTH, 5,
     {1, 0, 0, 0, 0, 3,  0, 1, 3, 0, 0, 0},
     {1, 0, 0, 0, 0, 0,  1, 2, 4, 0, 0, 0}, {0, 0}, NORTH, 3},
    {"a last stone making 1 captures nothing", SOUTH, 5,
     {1, 0, 0, 0, 0, 2,  2, 0, 0, 0, 0, 0},
     {1, 0, 0, 0, 0, 0,  3, 1, 0, 0, 0, 0}, {0, 0}, NORTH, 2},
    {"South's own row captures nothing on a 3 after a 2", SOUTH, 1,
     {0, 2, 2, 1, 0, 0,  0, 0, 0, 0, 0, 1},
     {0, 0, 3, 2, 0, 0,  0, 0, 0, 0, 0, 1}, {0, 0}, NORTH, 2},
    {"North's own row captures nothing", NORTH, 6,
     {1, 0, 0, 0, 0, 0,  3, 0, 1, 2, 0, 0},
     {1, 0, 0, 0, 0, 0,  0, 1, 2, 3, 0, 0}, {0, 0}, SOUTH, 3},
    {"no grand-slam rule: a capture may empty North's row", SOUTH, 4,
     {2, 0, 0, 0, 3, 0,  1, 1, 0, 0, 0, 0},
     {2, 0, 0, 0, 0, 1,  0, 0, 0, 0, 0, 0}, {4, 0}, NORTH, 5},
    {"North's stone into an empty South row", NORTH, 11,
     {0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 1},
     {1, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0}, {0, 0}, SOUTH, 1},
};
// clang-format on

TEST_F(AwariMove, SowsCapturesAndAnimatesEveryStoneAndCapture) {
    // Each row gives the side, the pit, the board before and after, the two stores, the next side
    // and the step count. Steps count captured pits, not captured stones. In the row for pits 8
    // and 7, three stones from pit 5 make 4, 2 and 3 in pits 6 to 8; going back from the last, 3
    // and 2 are taken and the 4 stops it, so South banks 5 stones in 3 + 2 = 5 steps. The
    // eleven-stone row keeps the two numbers apart: 4 stones banked, but 11 + 2 = 13 steps. A new
    // row must count its steps this way.
    for (const move_case &c : AWARI_CASES)
        expect_move(awari_move, c);
}

} // namespace
