// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <string>

#include "game/availability.h"
#include "game/awari_move.h"
#include "game/mancala_move.h"
#include "game/selected_pit.h"
#include "rules_fixture.h"

namespace {

using PitIsPlayable = rules_test;
using NoMoveAvailable = rules_test;
using PlaySelectedPit = rules_test;

// With the opponent's row empty, a pit plays only if its plain landing pit, (pit + stones) % 12,
// lies in that row. The rows are chosen so that real sowing would answer otherwise: pit 1 with 16
// gives 17 % 12 = 5, South's own, while skipping the emptied pit would end on 6. Pit 3 with 9
// gives 12 % 12 = 0, while counting South's store would end on 11.
TEST_F(PitIsPlayable, UsesThePlainLandingPitWhileTheOpponentsRowIsEmpty) {
    // clang-format off
    const struct {
        const char *what;
        int side;
        // A board index, 0 to 5 for South and 6 to 11 for North, not a cursor column. The values
        // -1 and 12 check that the range is tested before the board is read.
        int pit;
        pit_row pits;
        bool playable;
    } cases[] = {
        {"an empty pit", SOUTH, 2,
         {4, 4, 0, 4, 4, 4,  4, 4, 4, 4, 4, 4}, false},
        {"North holds stones: any stone plays, wherever it lands", SOUTH, 0,
         {12, 0, 0, 0, 0, 0,  0, 0, 0, 1, 0, 0}, true},
        {"North empty: pit 4 with 1 lands on South's pit 5", SOUTH, 4,
         {0, 0, 0, 0, 1, 0,  0, 0, 0, 0, 0, 0}, false},
        {"North empty: pit 5 with 1 lands on pit 6", SOUTH, 5,
         {0, 0, 0, 0, 0, 1,  0, 0, 0, 0, 0, 0}, true},
        {"North empty: pit 5 with 7 sows North's row but lands on pit 0", SOUTH, 5,
         {0, 0, 0, 0, 0, 7,  0, 0, 0, 0, 0, 0}, false},
        {"North empty: pit 1 with 16 lands on 5, Awari's skipped pit not counted", SOUTH, 1,
         {0, 16, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0}, false},
        {"North empty: pit 3 with 9 lands on 0, Mancala's store not counted", SOUTH, 3,
         {0, 0, 0, 9, 0, 0,  0, 0, 0, 0, 0, 0}, false},
        {"South empty: North's pit 11 with 1 lands on pit 0", NORTH, 11,
         {0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 1}, true},
        {"South empty: North's pit 6 with 1 lands on its own pit 7", NORTH, 6,
         {0, 0, 0, 0, 0, 0,  1, 0, 0, 0, 0, 0}, false},
        {"South empty: North's pit 6 with 6 lands on pit 0", NORTH, 6,
         {0, 0, 0, 0, 0, 0,  6, 0, 0, 0, 0, 0}, true},
        {"a pit of North's row is never South's to play", SOUTH, 7, FULL_BOARD, false},
        {"a pit of South's row is never North's to play", NORTH, 0, FULL_BOARD, false},
        {"no pit below 0", SOUTH, -1, FULL_BOARD, false},
        {"no pit above 11", NORTH, 12, FULL_BOARD, false},
    };
    // clang-format on
    for (const auto &c : cases) {
        // Only the board is set, because side and pit go in as arguments.
        game_state.pits = c.pits;
        EXPECT_EQ(pit_is_playable(c.side, c.pit), c.playable) << c.what;
    }
}

// A game that is over must answer 1 before the board counts: both such rows use the full board,
// which gives 0 while in play. The last-column rows leave just one playable pit, so a scan that
// stops early fails. For North that is pit 6, whose 6 stones reach 12 % 12 = 0, while pit 7 with 1
// stops on its own pit 8.
TEST_F(NoMoveAvailable, AnswersForTheSideToMoveAndForEveryGameThatIsOver) {
    // clang-format off
    const struct {
        const char *what;
        int32_t game_over;
        int side;
        pit_row pits;
        // 1 when the side to move has no playable pit or the game is over, 0 when at least one pit
        // plays.
        int expected;
    } cases[] = {
        {"a new game", GAME_IN_PLAY, SOUTH, FULL_BOARD, 0},
        {"a finished game, whatever the board", GAME_FINISHED, SOUTH, FULL_BOARD, 1},
        {"a resigned game, whatever the board", GAME_RESIGNED, NORTH, FULL_BOARD, 1},
        {"North to move with an empty row", GAME_IN_PLAY, NORTH,
         {4, 4, 4, 4, 4, 4,  0, 0, 0, 0, 0, 0}, 1},
        {"South's only stone in pit 4, North empty", GAME_IN_PLAY, SOUTH,
         {0, 0, 0, 0, 1, 0,  0, 0, 0, 0, 0, 0}, 1},
        {"South's only stones in pit 5, 7 of them, North empty", GAME_IN_PLAY, SOUTH,
         {0, 0, 0, 0, 0, 7,  0, 0, 0, 0, 0, 0}, 1},
        {"South's last column playable", GAME_IN_PLAY, SOUTH,
         {0, 0, 0, 0, 1, 1,  0, 0, 0, 0, 0, 0}, 0},
        {"North's last column playable", GAME_IN_PLAY, NORTH,
         {0, 0, 0, 0, 0, 0,  6, 1, 0, 0, 0, 0}, 0},
        {"South's own row empty, North's full", GAME_IN_PLAY, SOUTH,
         {0, 0, 0, 0, 0, 0,  4, 4, 4, 4, 4, 4}, 1},
    };
    // clang-format on
    for (const auto &c : cases) {
        // All three fields are set for each row, since the rows share one game_state: a
        // GAME_FINISHED left from an earlier row would turn the later expected 0 into 1.
        game_state.game_over = c.game_over;
        game_state.side_to_move = c.side;
        game_state.pits = c.pits;
        EXPECT_EQ(no_move_available(), c.expected) << c.what;
    }
}

// Refused moves leave the whole record as it was and show nothing.
TEST_F(PlaySelectedPit, RefusedChoicesChangeNothingAndDrawNothing) {
    // clang-format off
    const struct {
        const char *what;
        int32_t game_over;
        int side;
        // The board index to try. In the two rows for a game that is over it holds a playable pit,
        // so game_over alone can cause the refusal.
        int pit;
        pit_row pits;
    } cases[] = {
        {"an empty pit while others are playable", GAME_IN_PLAY, SOUTH, 2,
         {4, 4, 0, 4, 4, 4,  4, 4, 4, 4, 4, 4}},
        {"North's empty pit while others are playable", GAME_IN_PLAY, NORTH, 8,
         {4, 4, 4, 4, 4, 4,  4, 4, 0, 4, 4, 4}},
        {"a pit landing in the own row while the opponent's row is empty", GAME_IN_PLAY, SOUTH, 0,
         {3, 0, 0, 0, 0, 1,  0, 0, 0, 0, 0, 0}},
        {"pit 4 with 1, the only stone, North empty", GAME_IN_PLAY, SOUTH, 4,
         {0, 0, 0, 0, 1, 0,  0, 0, 0, 0, 0, 0}},
        {"North's pit 6 with 1, South empty", GAME_IN_PLAY, NORTH, 6,
         {0, 0, 0, 0, 0, 0,  1, 0, 0, 0, 0, 3}},
        {"a finished game", GAME_FINISHED, SOUTH, 2, FULL_BOARD},
        {"a resigned game", GAME_RESIGNED, NORTH, 9, FULL_BOARD},
    };
    // clang-format on
    const struct {
        const char *name;
        // Returns 0 for a refused move and 1 for a played one, which lets the dispatcher and both
        // rule sets' own moves share one table.
        int (*play)();
        int32_t rules;
        bool refuses_when_over;
    } players[] = {
        {"play_selected_pit, Awari", play_selected_pit, RULES_AWARI, true},
        {"play_selected_pit, Mancala", play_selected_pit, RULES_MANCALA, true},
        {"awari_move", awari_move, RULES_AWARI, false},
        {"mancala_move", mancala_move, RULES_MANCALA, false},
    };
    // play_selected_pit meets all seven cases under each rule set, and the two direct moves meet
    // the five that are in play, 24 runs in all.
    for (const auto &player : players) {
        for (const auto &c : cases) {
            // The moves themselves leave the game-over check to their callers.
            if (c.game_over != GAME_IN_PLAY && !player.refuses_when_over)
                continue;
            SCOPED_TRACE(std::string(player.name) + ": " + c.what);
            set_position(c.side, c.pits, c.pit);
            game_state.game_rules = player.rules;
            game_state.game_over = c.game_over;
            // Unequal, non-zero stores make a cleared or swapped store show up in the comparison.
            game_state.stores = {5, 7};
            // Taken after the last setup write and just before the move, so that any difference
            // comes from the move itself.
            const game_record before = game_state;
            EXPECT_EQ(player.play(), 0);
            EXPECT_TRUE(same_record(game_state, before));
            // The redraw flag is a global outside game_record, so same_record cannot notice a
            // change to it.
            EXPECT_EQ(redraw_requested, 0);
            expect_steps(0);
        }
    }
}

// One stone in pit 5 is the smallest move that tells the rule sets apart, as it ends either in pit
// 6 or in South's store just before it.
TEST_F(PlaySelectedPit, PlaysTheRuleSetOfGameRules) {
    // South's pit 5 with 1: Awari sows it into pit 6, Mancala banks it and South moves again.
    const struct {
        // load_config keeps a rules value such as 7 as read, so the dispatcher must cope with
        // values the menu does not offer.
        int32_t rules;
        int32_t pit6;
        int32_t south_store;
        int next_side;
    } cases[] = {
        {RULES_AWARI, 5, 0, NORTH},
        {RULES_MANCALA, 4, 1, SOUTH},
        {7, 4, 1, SOUTH}, // any non-zero value plays Mancala
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rules);
        set_position(SOUTH, {4, 4, 4, 4, 4, 1, 4, 4, 4, 4, 4, 4}, 5);
        // Set before the call because play_selected_pit picks the move function from this field.
        game_state.game_rules = c.rules;
        EXPECT_EQ(play_selected_pit(), 1);
        EXPECT_EQ(game_state.pits[5], 0);
        EXPECT_EQ(game_state.pits[6], c.pit6);
        EXPECT_EQ(game_state.stores[SOUTH], c.south_store);
        EXPECT_EQ(game_state.side_to_move, c.next_side);
    }
}

TEST_F(PlaySelectedPit, PlaysThePitUnderTheCursorOfTheSideToMove) {
    set_position(NORTH, FULL_BOARD, 8);
    // Each side has its own cursor. South's is put on another full pit, so that reading the wrong
    // one would empty pit 1 and fail the check for 4 below.
    game_state.cursor[SOUTH] = 1;
    EXPECT_EQ(play_selected_pit(), 1);
    EXPECT_EQ(game_state.pits[8], 0);
    EXPECT_EQ(game_state.pits[1], 4);
    EXPECT_EQ(game_state.pits[0], 5); // 9, 10, 11, then pit 0
    EXPECT_EQ(game_state.side_to_move, SOUTH);
    // One step for each of the four stones: the last makes 5 in pit 0, so no capture adds a step.
    expect_steps(4);
}

} // namespace
