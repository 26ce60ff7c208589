// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include "game/availability.h"
#include "game/game_end.h"
#include "game/selected_pit.h"
#include "rules_fixture.h"

namespace {

using FinalCount = rules_test;
using FinishGame = rules_test;

// final_count adds to whatever the stores already hold. A side whose row is empty takes the other
// row: 1 + 2 + 3 lifts North from 20 to 26. With stones in both rows, each side banks its own.
TEST_F(FinalCount, BanksTheStonesLeftWithoutEmptyingThePits) {
    // clang-format off
    const struct {
        const char *what;
        pit_row pits;
        // South's store comes first and North's second; in pits, 0 to 5 are South's row and 6 to
        // 11 North's.
        std::array<int32_t, 2> stores_before;
        std::array<int32_t, 2> stores_after;
    } cases[] = {
        {"North's row empty: South's row goes to North",
         {1, 0, 2, 0, 0, 3,  0, 0, 0, 0, 0, 0}, {10, 20}, {10, 26}},
        {"South's row empty: North's row goes to South",
         {0, 0, 0, 0, 0, 0,  0, 4, 0, 0, 1, 0}, {3, 4}, {8, 4}},
        {"both rows hold stones: each side banks its own",
         {1, 1, 1, 1, 1, 1,  2, 0, 0, 0, 0, 0}, {0, 0}, {6, 2}},
        {"both rows empty: nothing changes", {}, {24, 24}, {24, 24}},
    };
    // clang-format on
    for (const auto &c : cases) {
        game_state.pits = c.pits;
        game_state.stores = c.stores_before;
        final_count();
        EXPECT_EQ(game_state.stores, c.stores_after) << c.what;
        // The counted stones stay in the pits, so a second final_count would bank them again;
        // finish_game has to prevent that.
        EXPECT_EQ(game_state.pits, c.pits) << c.what;
    }
}

// Calls finish_game four times on one position. Because the counted stone stays in pit 4, a count
// on every call would raise North's store past 28.
TEST_F(FinishGame, CountsOnceMarksTheGameFinishedAndDrawsWithoutAFlip) {
    set_position(SOUTH, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 4);
    game_state.stores = {20, 27};
    ASSERT_EQ(no_move_available(), 1);

    finish_game();
    EXPECT_EQ(game_state.stores[NORTH], 28);
    EXPECT_EQ(game_state.stores[SOUTH], 20);
    EXPECT_EQ(game_state.pits[4], 1);
    EXPECT_EQ(game_state.game_over, GAME_FINISHED);
    EXPECT_EQ(redraw_requested, 1);
    EXPECT_EQ(frames_drawn, 1);
    EXPECT_EQ(frames_shown, 0);
    EXPECT_TRUE(pauses.pauses().empty());

    // The main loop keeps running the step on every later pass.
    redraw_requested = 0;
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_EQ(no_move_available(), 1);
        finish_game();
    }
    EXPECT_EQ(game_state.stores[NORTH], 28);
    EXPECT_EQ(game_state.stores[SOUTH], 20);
    EXPECT_EQ(game_state.game_over, GAME_FINISHED);
    // Cleared by hand before the loop, the flag staying 0 shows that just the call that ends the
    // game asks for a redraw.
    EXPECT_EQ(redraw_requested, 0);
    EXPECT_EQ(frames_drawn, 4);
    EXPECT_EQ(frames_shown, 0);
}

TEST_F(FinishGame, ResignationThenCountGivesEachSideItsOwnRow) {
    game_state.pits = {1, 2, 3, 4, 5, 6, 0, 0, 1, 0, 0, 0};
    game_state.stores = {10, 16};
    resign_game();
    ASSERT_EQ(no_move_available(), 1);
    finish_game();
    // South adds 1 + 2 + 3 + 4 + 5 + 6 = 21 to its 10; North adds 1 to its 16.
    EXPECT_EQ(game_state.stores[SOUTH], 31);
    EXPECT_EQ(game_state.stores[NORTH], 17);
    EXPECT_EQ(game_state.game_over, GAME_FINISHED);
    EXPECT_EQ(redraw_requested, 1);

    // A finished game must not fall back to resigned, or finish_game would count the same pits
    // again and give South 52.
    resign_game();
    finish_game();
    EXPECT_EQ(game_state.stores[SOUTH], 31);
    EXPECT_EQ(game_state.stores[NORTH], 17);
    EXPECT_EQ(game_state.game_over, GAME_FINISHED);
}

// Played through the main loop's own calls: an optional move, then the end-of-game step.
TEST_F(FinishGame, EndsWhenTheSideToMoveHasNoPlayablePit) {
    // clang-format off
    const struct {
        const char *what;
        int32_t rules;
        int side;
        pit_row pits;
        int play; // pit played first, or -1
        std::array<int32_t, 2> stores;
    } cases[] = {
        {"South's lone stone in pit 4 goes to North", RULES_AWARI, SOUTH,
         {0, 0, 0, 0, 1, 0,  0, 0, 0, 0, 0, 0}, -1, {0, 1}},
        {"South's 7 in pit 5 land on pit 0 and go to North", RULES_MANCALA, SOUTH,
         {0, 0, 0, 0, 0, 7,  0, 0, 0, 0, 0, 0}, -1, {0, 7}},
        {"North to move with an empty row: South's row goes to North", RULES_AWARI, NORTH,
         {1, 2, 3, 0, 0, 0,  0, 0, 0, 0, 0, 0}, -1, {0, 6}},
        {"Mancala: pit 5's stone into South's store leaves South without a move",
         RULES_MANCALA, SOUTH,
         {0, 0, 0, 0, 0, 1,  0, 0, 0, 0, 0, 0}, 5, {1, 0}},
        {"Awari: pit 5's stone to pit 6 leaves North's pit 6 unplayable, South banks it",
         RULES_AWARI, SOUTH,
         {0, 0, 0, 0, 0, 1,  0, 0, 0, 0, 0, 0}, 5, {1, 0}},
        {"Awari: a capture empties North's row, South's row goes to North", RULES_AWARI, SOUTH,
         {2, 0, 0, 0, 3, 0,  1, 1, 0, 0, 0, 0}, 4, {4, 3}},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        set_position(c.side, c.pits, c.play < 0 ? 0 : c.play);
        // The case before ended as GAME_FINISHED, and finish_game counts nothing for a game
        // already finished.
        game_state.game_over = GAME_IN_PLAY;
        game_state.game_rules = c.rules;
        const int total = stones_in_play();
        if (c.play >= 0) {
            ASSERT_EQ(no_move_available(), 0);
            ASSERT_EQ(play_selected_pit(), 1);
        }
        // In the last case the 3 stones of pit 4 reach pits 5, 6 and 7; the pairs in 6 and 7 are
        // captured for South's 4, and North must move with an empty row.
        ASSERT_EQ(no_move_available(), 1);
        finish_game();
        EXPECT_EQ(game_state.stores, c.stores);
        // Just the stores are summed, since the pits keep their counted stones and stones_in_play
        // would include those twice.
        EXPECT_EQ(game_state.stores[SOUTH] + game_state.stores[NORTH], total);
        EXPECT_EQ(game_state.game_over, GAME_FINISHED);
    }
}

} // namespace
