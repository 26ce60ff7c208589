// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ai/cpu_turn.h"
#include "ai/search_board.h"
#include "game/availability.h"
#include "game/game_end.h"
#include "game/game_state.h"
#include "game/rule_sets.h"
#include "plain_walk.h"
#include "platform/glibc_rand.h"
#include "reference_search.h"
#include "support/board_helpers.h"
#include "support/pause_recorder.h"

namespace {

class pruned_search_test : public ::testing::Test {
  protected:
    void SetUp() override { game_state = {}; }
    void TearDown() override { game_state = {}; }

    pause_recorder pauses; // the live moves pause after every stone
};

using PrunedSearch = pruned_search_test;

struct search_case {
    std::string what;
    int32_t rules;
    int side;
    pit_row pits;
};

// The pits side may play, in the order the search lists them.
std::vector<int> listed_pits(const plain_board &b, int side) {
    std::vector<int> listed;
    for (int k = 0; k < ROW_PITS; ++k) {
        const int pit = side == SOUTH ? 5 - k : 11 - k;
        if (b.pits[pit] != 0)
            listed.push_back(pit);
    }
    return listed;
}

pit_row pits_of(const plain_board &b) {
    pit_row pits{};
    std::copy(b.pits.begin(), b.pits.end(), pits.begin());
    return pits;
}

// Both searches from the same state of rand: the same column, the same tie-breaks. Returns the
// reference's choice; after receives rand's next draw after it.
root_choice compare_searches(unsigned seed, int &after) {
    glibc_srand(seed);
    const root_choice reference = choose_exhaustively();
    after = glibc_rand();
    glibc_srand(seed);
    const root_choice pruned = choose_pruned();
    EXPECT_EQ(pruned.column, reference.column);
    EXPECT_EQ(pruned.tie_breaks, reference.tie_breaks);
    EXPECT_EQ(glibc_rand(), after);
    return reference;
}

// Positions of random games from every opening of 1 to 10 stones a pit, both rule sets, taken
// from the start to the end so that the late ones are thin; random boards of up to the stone
// bound, some with one heap; and boards with one row empty.
std::vector<search_case> make_search_cases() {
    std::mt19937 random(1919u);
    std::vector<search_case> cases;
    for (const int32_t rules : ALL_RULES) {
        for (int stones = 1; stones <= 10; ++stones) {
            for (int game = 0; game < 3; ++game) {
                plain_board b{};
                b.pits.fill(stones);
                int side = game % 2 == 0 ? SOUTH : NORTH;
                for (int move = 0; move < 120; ++move) {
                    const std::vector<int> moves = listed_pits(b, side);
                    if (moves.empty())
                        break;
                    if (move % 3 == game)
                        cases.push_back({"game of " + std::to_string(stones) + " stones, move " +
                                             std::to_string(move),
                                         rules, side, pits_of(b)});
                    side = plain_move(b, rules, side, moves[random() % moves.size()]);
                }
            }
        }
        for (int board = 0; board < 60; ++board) {
            pit_row pits{};
            int total = 0;
            const int most = board % 3 == 0 ? 255 : board % 3 == 1 ? 40 : 8;
            for (int32_t &pit : pits) {
                pit = std::min(static_cast<int>(random() % (most + 1)), SEARCH_MAX_STONES - total);
                total += pit;
            }
            // Mostly the opponent's row empty, where the live rules refuse some pits; now and
            // then the mover's, where neither search has a move.
            const int side = board % 2;
            if (board % 4 == 3) {
                const int empty = board % 16 == 3 ? side : other_side(side);
                std::fill_n(pits.begin() + ROW_PITS * empty, ROW_PITS, 0);
            }
            cases.push_back({"random board " + std::to_string(board), rules, side, pits});
        }
    }
    return cases;
}

// The exhaustive search's nodes beyond which a case goes no deeper: each level costs several
// times the one before, so the deep levels come from the thin boards.
constexpr uint64_t CASE_NODE_LIMIT = 20000;

TEST_F(PrunedSearch, ChoosesAsTheExhaustiveSearchWithTheSameTieBreaks) {
    std::set<std::pair<int32_t, int32_t>> rules_and_levels;
    int compared = 0;
    int ties = 0;
    int heaps = 0;
    int empty_rows = 0;
    unsigned seed = 1;
    for (const search_case &c : make_search_cases()) {
        game_state.pits = c.pits;
        game_state.game_rules = c.rules;
        game_state.side_to_move = c.side;
        for (int32_t level = 1; level <= 10; ++level, ++seed) {
            SCOPED_TRACE(c.what + ", rules " + std::to_string(c.rules) + ", level " +
                         std::to_string(level) + ", seed " + std::to_string(seed));
            game_state.level = level;
            int after = 0;
            const root_choice reference = compare_searches(seed, after);
            ASSERT_FALSE(HasFailure());
            if (reference.column >= 0) {
                glibc_srand(seed);
                ASSERT_EQ(choose_cpu_move(), reference.column) << "the game's search";
                EXPECT_EQ(glibc_rand(), after);
            }
            EXPECT_EQ(stack_top, 0);
            ++compared;
            rules_and_levels.insert({c.rules, level});
            ties += !reference.tie_breaks.empty();
            heaps += *std::max_element(c.pits.begin(), c.pits.end()) >= 128;
            const auto row_empty = [&](int from) {
                return std::all_of(c.pits.begin() + from, c.pits.begin() + from + ROW_PITS,
                                   [](int32_t pit) { return pit == 0; });
            };
            empty_rows += row_empty(0) || row_empty(ROW_PITS);
            if (reference.nodes > CASE_NODE_LIMIT)
                break;
        }
    }
    EXPECT_EQ(rules_and_levels.size(), ALL_RULES.size() * 10) << "every rule set, every level";
    EXPECT_GT(compared, 4000);
    EXPECT_GT(ties, 1000);
    EXPECT_GT(heaps, 20);
    EXPECT_GT(empty_rows, 20);
}

// Games of the computer against itself through cpu_turn, each move against the choice of the
// exhaustive search from the same state of rand.
TEST_F(PrunedSearch, PlaysWholeGamesMoveForMoveAsTheExhaustiveSearch) {
    int moves_compared = 0;
    int tie_breaks = 0;
    int finished = 0;
    std::set<int> stone_counts;
    for (const int32_t rules : ALL_RULES) {
        for (int32_t level = 1; level <= 8; ++level) {
            // The deeper levels from the smaller openings, to keep the reference quick.
            const int stones = 4 + (8 - level + rules) % 5;
            stone_counts.insert(stones);
            game_state = {};
            game_state.game_mode = MODE_CPU_CPU;
            game_state.game_rules = rules;
            game_state.init_stones = stones;
            game_state.level = level;
            new_game();
            for (int move = 0; move < 300; ++move) {
                if (no_move_available()) {
                    finish_game();
                    break;
                }
                SCOPED_TRACE("rules " + std::to_string(rules) + ", level " + std::to_string(level) +
                             ", move " + std::to_string(move));
                const unsigned seed = 7000u + static_cast<unsigned>(move);
                int after = 0;
                const root_choice reference = compare_searches(seed, after);
                ASSERT_FALSE(HasFailure());

                const int mover = game_state.side_to_move;
                const bool accepted =
                    pit_is_playable(mover, pit_under_cursor(mover, reference.column));
                glibc_srand(seed);
                ASSERT_EQ(cpu_turn(), 1);
                EXPECT_EQ(glibc_rand(), after) << "the same calls of rand";
                if (accepted) {
                    EXPECT_EQ(game_state.cursor[mover], reference.column);
                }
                game_state.cpu_side = other_side(game_state.cpu_side);
                ++moves_compared;
                tie_breaks += static_cast<int>(reference.tie_breaks.size());
            }
            // Awari's last stones may chase each other for ever.
            finished += game_state.game_over != GAME_IN_PLAY;
        }
    }
    EXPECT_EQ(stone_counts.size(), 5u) << "every opening of 4 to 8 stones";
    EXPECT_GT(finished, 10);
    EXPECT_GT(moves_compared, 500);
    EXPECT_GT(tie_breaks, 200);
}

} // namespace
