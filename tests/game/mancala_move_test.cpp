// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include "game/mancala_move.h"
#include "rules_fixture.h"

namespace {

using MancalaMove = rules_test;

// Every step is a stone landing in a pit or a capture step; a stone into a store shows none.
// clang-format off
const move_case MANCALA_CASES[] = {
    {"pit 5 with 1 goes into South's store: extra turn, nothing shown", SOUTH, 5,
     {4, 4, 4, 4, 4, 1,  4, 4, 4, 4, 4, 4},
     {4, 4, 4, 4, 4, 0,  4, 4, 4, 4, 4, 4}, {1, 0}, SOUTH, 0},
    {"pit 2 with 4 ends in South's store: extra turn", SOUTH, 2, FULL_BOARD,
     {4, 4, 0, 5, 5, 5,  4, 4, 4, 4, 4, 4}, {1, 0}, SOUTH, 3},
    {"North's pit 11 with 1 goes into North's store: extra turn", NORTH, 11,
     {4, 4, 4, 4, 4, 4,  4, 4, 4, 4, 4, 1},
     {4, 4, 4, 4, 4, 4,  4, 4, 4, 4, 4, 0}, {0, 1}, NORTH, 0},
    {"pit 4 with 9 passes over North's store into pit 0", SOUTH, 4,
     {2, 4, 4, 4, 9, 4,  4, 4, 4, 4, 4, 4},
     {3, 4, 4, 4, 0, 5,  5, 5, 5, 5, 5, 5}, {1, 0}, NORTH, 8},
    {"pit 0 with 13 refills pit 0 and captures it with pit 11", SOUTH, 0,
     {13, 4, 4, 4, 4, 4,  4, 4, 4, 4, 4, 4},
     {0, 5, 5, 5, 5, 5,  5, 5, 5, 5, 5, 0}, {7, 0}, NORTH, 14},
    {"pit 5 with 14 goes round through the store twice: extra turn", SOUTH, 5,
     {0, 0, 0, 0, 0, 14,  0, 0, 0, 0, 0, 0},
     {1, 1, 1, 1, 1, 1,  1, 1, 1, 1, 1, 1}, {2, 0}, SOUTH, 12},
    {"North's pit 11 with 8 passes over South's store", NORTH, 11,
     {4, 4, 4, 4, 4, 4,  2, 4, 4, 4, 4, 8},
     {5, 5, 5, 5, 5, 5,  3, 4, 4, 4, 4, 0}, {0, 1}, SOUTH, 7},
    {"North captures across from pit 9", NORTH, 7,
     {0, 0, 3, 0, 0, 0,  0, 2, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0,  0, 0, 1, 0, 0, 0}, {0, 4}, SOUTH, 4},
    {"an empty own pit facing an empty pit captures nothing", SOUTH, 1,
     {0, 2, 0, 0, 0, 0,  0, 0, 0, 0, 3, 0},
     {0, 0, 1, 1, 0, 0,  0, 0, 0, 0, 3, 0}, {0, 0}, NORTH, 2},
    {"an empty pit of the opponent's row captures nothing", SOUTH, 4,
     {0, 0, 0, 0, 3, 1,  0, 0, 0, 0, 0, 2},
     {0, 0, 0, 0, 0, 2,  1, 0, 0, 0, 0, 2}, {1, 0}, NORTH, 2},
    {"a last stone in an own pit that held stones captures nothing", SOUTH, 0,
     {2, 0, 1, 0, 0, 0,  0, 0, 0, 5, 0, 0},
     {0, 1, 2, 0, 0, 0,  0, 0, 0, 5, 0, 0}, {0, 0}, NORTH, 2},
};
// clang-format on

TEST_F(MancalaMove, SowsThroughTheOwnStoreCapturesAcrossAndAnimatesPitsOnly) {
    // Runs mancala_move itself on each row, without play_selected_pit in between. A row gives the
    // side and pit to play, the pits before and after, both stores, the side to move next and the
    // number of steps shown. With 13 stones in pit 0, twelve fall in pits and one in South's
    // store; the last lands back in pit 0, emptied at the start, and captures the 5 now in pit 11.
    // The store ends at 1 + 1 + 5 = 7, and the steps are 12 landings plus 2 for the capture, 14.
    for (const move_case &c : MANCALA_CASES)
        expect_move(mancala_move, c);
}

} // namespace
