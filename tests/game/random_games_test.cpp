// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/availability.h"
#include "game/awari_move.h"
#include "game/game_end.h"
#include "game/mancala_move.h"
#include "game/rule_sets.h"
#include "game/selected_pit.h"
#include "rules_fixture.h"

namespace {

using RandomGames = rules_test;

// Stones sown from pit before the mover's store is reached; the cycle is 12 pits and that store.
int distance_to_store(int side, int pit) {
    // Nearest pit first: South's pit 5 is 1 away and pit 0 is 6; North's pit 11 is 1 away and pit
    // 6 is 6.
    return side == SOUTH ? 6 - pit : 12 - pit;
}

int expected_next_side(int32_t rules, int side, int pit, int32_t stones) {
    // The last stone falls in the mover's store when the count and the distance agree modulo 13:
    // from pit 5, 1 away, both 1 and 14 stones do so. The count must be the one before the move.
    if (rule_set_of(rules).store_gives_extra_turn &&
        stones % 13 == distance_to_store(side, pit) % 13)
        return side;
    return other_side(side);
}

// The sum checks cannot see a negative count that a surplus elsewhere makes up for.
bool no_count_negative() {
    for (int32_t stones : game_state.pits)
        if (stones < 0)
            return false;
    return game_state.stores[SOUTH] >= 0 && game_state.stores[NORTH] >= 0;
}

// Awari can circle for ever, so every game stops at a move limit.
TEST_F(RandomGames, KeepEveryStoneAndEndOnlyWhenTheSideToMoveCannotPlay) {
    constexpr int GAMES_PER_RULES = 150;
    constexpr int MOVE_LIMIT = 300;
    // A fixed seed replays the same games, so the game and move named in a failure can be reached
    // again.
    std::mt19937 random(20240611u);

    for (const int32_t rules : ALL_RULES) {
        int games_ended = 0;
        for (int game = 0; game < GAMES_PER_RULES; ++game) {
            game_state.game_rules = rules;
            // Gives 4 to 8 stones a pit, 48 to 96 on the board.
            game_state.init_stones = 4 + static_cast<int32_t>(random() % 5);
            new_game();
            const int total = PIT_COUNT * game_state.init_stones;

            for (int move = 0; move < MOVE_LIMIT; ++move) {
                SCOPED_TRACE("rules " + std::to_string(rules) + ", game " + std::to_string(game) +
                             ", move " + std::to_string(move));
                const int side = game_state.side_to_move;
                // The playable columns are found pit by pit, as a check on no_move_available,
                // which must agree in both directions.
                std::vector<int> columns;
                for (int column = 0; column < ROW_PITS; ++column)
                    if (pit_is_playable(side, pit_under_cursor(side, column)))
                        columns.push_back(column);

                if (no_move_available()) {
                    ASSERT_TRUE(columns.empty());
                    // Every pit the side could choose is refused by the rules themselves.
                    const game_record before = game_state;
                    for (int column = 0; column < ROW_PITS; ++column) {
                        game_state.cursor[side] = column;
                        ASSERT_EQ(rules == RULES_AWARI ? awari_move() : mancala_move(), 0);
                    }
                    // The loop moved the cursor; with it restored, the whole record must match, so
                    // a refused move changed nothing.
                    game_state.cursor = before.cursor;
                    ASSERT_TRUE(same_record(game_state, before));
                    finish_game();
                    ASSERT_EQ(game_state.game_over, GAME_FINISHED);
                    ASSERT_EQ(game_state.stores[SOUTH] + game_state.stores[NORTH], total);
                    ASSERT_TRUE(no_count_negative());
                    ++games_ended;
                    break;
                }

                ASSERT_FALSE(columns.empty());
                const int column = columns[random() % columns.size()];
                const int pit = pit_under_cursor(side, column);
                // Read before the move, which changes the pit and may pass the turn.
                const int32_t stones = game_state.pits[pit];
                game_state.cursor[side] = column;
                // Starts the frame and pause counts afresh, so the equality below covers this move
                // alone.
                clear_counts();

                ASSERT_EQ(play_selected_pit(), 1);
                ASSERT_EQ(game_state.game_over, GAME_IN_PLAY);
                ASSERT_EQ(stones_in_play(), total);
                ASSERT_TRUE(no_count_negative());
                ASSERT_EQ(game_state.side_to_move, expected_next_side(rules, side, pit, stones));
                ASSERT_EQ(static_cast<size_t>(frames_shown), pauses.pauses().size());
                for (uint32_t pause : pauses.pauses())
                    ASSERT_EQ(pause, SOW_DELAY_US);
            }
        }
        // With no game ended, the checks in the end-of-game branch would not have run for these
        // rules.
        EXPECT_GT(games_ended, 0) << "rules " << rules;
    }
}

} // namespace
