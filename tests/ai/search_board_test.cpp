#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "ai/cpu_turn.h"
#include "ai/search_board.h"
#include "ai/search_signature.h"
#include "game/availability.h"
#include "game/awari_move.h"
#include "game/mancala_move.h"
#include "plain_walk.h"
#include "support/pause_recorder.h"

namespace {

using pit_row = std::array<int32_t, PIT_COUNT>;

// Byte of the search position that holds pit.
int byte_of(int pit) {
    return pit < ROW_PITS ? 5 - pit : 6 + (11 - pit);
}

// Row index of pit in its owner's row, the move record that plays it.
int record_of(int pit) {
    return pit < ROW_PITS ? 5 - pit : 11 - pit;
}

class search_board_test : public ::testing::Test {
  protected:
    void SetUp() override {
        game_state = {};
        game_state.init_stones = 4;
        new_game();
    }
    void TearDown() override { game_state = {}; }

    // The root slot holds pits; stack_top is 0.
    static void load_root(const pit_row &pits) {
        game_state.pits = pits;
        prepare_search();
    }

    static const int8_t *root() { return position_stack[0].counts.data(); }

    // Plays the pit in slot 0 with the given rules and returns the side to move next.
    static int play_in_search(int32_t rules, int side, int pit) {
        const move_record record = record_of(pit);
        return rules == RULES_AWARI ? search_awari_move(side, &record)
                                    : search_mancala_move(side, &record);
    }

    pause_recorder pauses; // the live moves pause after every stone
};

using SearchBoard = search_board_test;

TEST_F(SearchBoard, RootCopyFollowsTheSearchByteOrder) {
    game_state.stores = {9, 17}; // the search values gains, not totals
    load_root({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    // South's row from pit 5 down to pit 0, then North's from pit 11 down to pit 6.
    const std::array<int8_t, 14> expected = {5, 4, 3, 2, 1, 0, 11, 10, 9, 8, 7, 6, 0, 0};
    EXPECT_EQ(position_stack[0].counts, expected);
    EXPECT_EQ(stack_top, 0);
    for (const move_list &list : move_lists)
        for (int j = 0; j < SEARCH_ROW_PITS; ++j)
            EXPECT_EQ(list.handles[j], &list.records[j]);

    new_game();
    prepare_search();
    const std::array<int8_t, 14> opening = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 0};
    EXPECT_EQ(position_stack[0].counts, opening);
}

TEST_F(SearchBoard, LoneStoneInPitFiveGoesToTheStoreOrAcross) {
    for (const int32_t rules : {RULES_AWARI, RULES_MANCALA}) {
        SCOPED_TRACE(rules);
        load_root({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
        int count = 0;
        const move_handle *moves = generate_moves(SOUTH, &count);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(*static_cast<const move_record *>(moves[0]), 0);
        const int next =
            (rules == RULES_AWARI ? search_awari_move : search_mancala_move)(SOUTH, moves[0]);
        std::array<int8_t, 14> expected{};
        if (rules == RULES_AWARI) {
            expected[11] = 1; // pit 6
            EXPECT_EQ(next, NORTH);
        } else {
            expected[12] = 1; // South's store
            EXPECT_EQ(next, SOUTH);
        }
        EXPECT_EQ(position_stack[0].counts, expected);
    }
}

TEST_F(SearchBoard, ListsEveryNonEmptyPitEvenWhereTheRulesRefuse) {
    // North's row is empty: pit 4 (landing on pit 5) and pit 1 (landing on pit 3) are refused.
    load_root({0, 2, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0});
    ASSERT_FALSE(pit_is_playable(SOUTH, 4));
    ASSERT_FALSE(pit_is_playable(SOUTH, 1));
    int count = 0;
    const move_handle *moves = generate_moves(SOUTH, &count);
    ASSERT_EQ(count, 3);
    // The last pit of the row in sowing order comes first.
    const int expected[] = {record_of(5), record_of(4), record_of(1)};
    for (int j = 0; j < count; ++j)
        EXPECT_EQ(*static_cast<const move_record *>(moves[j]), expected[j]) << j;

    EXPECT_EQ(generate_moves(NORTH, &count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(SearchBoard, AwariLapsLeaveTheEmptiedPitEmpty) {
    // 12 and 23 stones lap once and twice; 44 is beyond what the tables hold whole.
    for (const int stones : {11, 12, 23, 44}) {
        for (int pit = 0; pit < PIT_COUNT; ++pit) {
            SCOPED_TRACE("pit " + std::to_string(pit) + ", " + std::to_string(stones));
            pit_row pits{};
            pits[pit] = stones;
            load_root(pits);
            const int side = pit < ROW_PITS ? SOUTH : NORTH;
            play_in_search(RULES_AWARI, side, pit);
            EXPECT_EQ(root()[byte_of(pit)], 0);
            const int laps = stones / 11;
            for (int other = 0; other < PIT_COUNT; ++other) {
                if (other == pit)
                    continue;
                const int ahead = (other - pit + PIT_COUNT) % PIT_COUNT - 1; // 0 for the next pit
                const int expected = laps + (ahead < stones % 11 ? 1 : 0);
                // A pit of the opponent's row left with 2 or 3 may be taken in a capture.
                const bool capturable = !own_row(side, other) && (expected == 2 || expected == 3);
                if (!capturable) {
                    EXPECT_EQ(root()[byte_of(other)], expected) << "pit " << other;
                }
            }
        }
    }
}

TEST_F(SearchBoard, EvaluateBanksEachSideItsOwnRowAtTheEndOfAGame) {
    const struct {
        const char *what;
        pit_row pits;
        int8_t south_store, north_store;
        int32_t south_value;
        int8_t south_after, north_after;
    } cases[] = {
        {"North's row empty", {1, 0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 0}, 2, 3, 4, 7, 3},
        {"South's row empty", {0, 0, 0, 0, 0, 0, 0, 5, 0, 1, 0, 0}, 2, 3, -7, 2, 9},
        {"both rows empty", {}, 6, 1, 5, 6, 1},
        {"game goes on", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}, 2, 3, -1, 2, 3},
    };
    for (const auto &c : cases) {
        for (const int side : {SOUTH, NORTH}) {
            SCOPED_TRACE(std::string(c.what) + (side == SOUTH ? ", South" : ", North"));
            load_root(c.pits);
            position_stack[0].counts[12] = c.south_store;
            position_stack[0].counts[13] = c.north_store;
            EXPECT_EQ(evaluate(side), side == SOUTH ? c.south_value : -c.south_value);
            EXPECT_EQ(root()[12], c.south_after);
            EXPECT_EQ(root()[13], c.north_after);
        }
    }
}

TEST_F(SearchBoard, CallbacksWorkOnTheSlotOnTop) {
    load_root({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    push_position();
    ASSERT_EQ(stack_top, 1);
    EXPECT_EQ(position_stack[1].counts, position_stack[0].counts);
    const std::array<int8_t, 14> root_before = position_stack[0].counts;
    const move_record pit_zero = record_of(0);
    search_awari_move(SOUTH, &pit_zero);
    EXPECT_EQ(position_stack[1].counts[byte_of(0)], 0);
    EXPECT_EQ(position_stack[0].counts, root_before);
    int count = 0;
    generate_moves(SOUTH, &count);
    EXPECT_EQ(count, 5) << "pit 0 is empty in the copy";
    pop_position();
    EXPECT_EQ(stack_top, 0);
}

// A board of random counts, sometimes with one large pit, at most 127 stones in all.
pit_row random_board(std::mt19937 &random) {
    pit_row pits{};
    int total = 0;
    for (int32_t &pit : pits) {
        const int kind = static_cast<int>(random() % 10);
        const int stones = kind < 3   ? 0
                           : kind < 9 ? static_cast<int>(random() % 7)
                                      : static_cast<int>(random() % 50);
        pit = std::min(stones, 127 - total);
        total += pit;
    }
    return pits;
}

// The search plays the rules of the live game on its copy: same pits, same gains, same turn.
TEST_F(SearchBoard, MovesAgreeWithTheLiveRules) {
    std::mt19937 random(5150u);
    int compared = 0;
    int captures = 0;
    int big_sowings = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        pit_row start = random_board(random);
        if (trial % 8 == 0)
            for (int pit = ROW_PITS; pit < PIT_COUNT; ++pit)
                start[pit] = 0; // North's row empty: the live rules refuse some pits
        for (const int32_t rules : {RULES_AWARI, RULES_MANCALA}) {
            for (const int side : {SOUTH, NORTH}) {
                for (int pit = 0; pit < PIT_COUNT; ++pit) {
                    if (!own_row(side, pit) || start[pit] == 0)
                        continue;
                    game_state.pits = start;
                    game_state.stores = {7, 11};
                    game_state.game_rules = rules;
                    game_state.side_to_move = side;
                    game_state.cursor[side] = side == SOUTH ? pit : PIT_COUNT - 1 - pit;
                    prepare_search();
                    const int search_next = play_in_search(rules, side, pit);
                    if ((rules == RULES_AWARI ? awari_move() : mancala_move()) == 0)
                        continue;
                    SCOPED_TRACE("trial " + std::to_string(trial) + ", rules " +
                                 std::to_string(rules) + ", pit " + std::to_string(pit));
                    for (int p = 0; p < PIT_COUNT; ++p)
                        ASSERT_EQ(root()[byte_of(p)], game_state.pits[p]) << "pit " << p;
                    ASSERT_EQ(root()[12], game_state.stores[SOUTH] - 7);
                    ASSERT_EQ(root()[13], game_state.stores[NORTH] - 11);
                    ASSERT_EQ(search_next, game_state.side_to_move);
                    ++compared;
                    captures += root()[12 + side] > 1;
                    big_sowings += start[pit] >= 32;
                }
            }
        }
    }
    EXPECT_GT(compared, 20000);
    EXPECT_GT(captures, 1000);
    EXPECT_GT(big_sowings, 200);
}

// Node counts and values of the whole search against the search written out plainly.
TEST_F(SearchBoard, SearchMatchesAPlainTreeWalk) {
    struct root_case {
        std::string what;
        int32_t rules;
        int side;
        pit_row pits;
        int32_t level;
    };
    std::vector<root_case> cases;
    for (const bench_position &p : BENCH_POSITIONS)
        for (int32_t level = 1; level <= 6; ++level)
            cases.push_back({p.name, p.rules, p.side, p.pits, level});
    std::mt19937 random(77u);
    for (int trial = 0; trial < 60; ++trial)
        cases.push_back({"random " + std::to_string(trial), static_cast<int32_t>(trial % 2),
                         trial / 2 % 2, random_board(random), 1 + trial % 5});

    for (const root_case &c : cases) {
        SCOPED_TRACE(c.what + ", level " + std::to_string(c.level));
        game_state.pits = c.pits;
        game_state.game_rules = c.rules;
        game_state.side_to_move = c.side;
        game_state.level = c.level;
        const plain_board root = {{c.pits[0], c.pits[1], c.pits[2], c.pits[3], c.pits[4], c.pits[5],
                                   c.pits[6], c.pits[7], c.pits[8], c.pits[9], c.pits[10],
                                   c.pits[11]},
                                  {0, 0}};
        uint64_t plain_nodes = 0;
        int best = 0;
        std::array<int, ROW_PITS> column_values{};
        std::array<bool, ROW_PITS> column_moves{};
        for (int column = 0; column < ROW_PITS; ++column) {
            const int pit = pit_under_cursor(c.side, column);
            if (c.pits[pit] == 0)
                continue;
            const int v = plain_search(root, c.rules, c.side, pit, c.level - 1, plain_nodes);
            best = std::any_of(column_moves.begin(), column_moves.end(), [](bool b) { return b; })
                       ? std::max(best, v)
                       : v;
            column_values[column] = v;
            column_moves[column] = true;
        }
        if (std::none_of(column_moves.begin(), column_moves.end(), [](bool b) { return b; }))
            continue;

        const size_t before = search_node_count;
        const int column = choose_cpu_move();
        EXPECT_EQ(search_node_count - before, plain_nodes);
        ASSERT_TRUE(column >= 0 && column < ROW_PITS);
        EXPECT_TRUE(column_moves[column]);
        EXPECT_EQ(column_values[column], best) << "column " << column;
        EXPECT_EQ(stack_top, 0);
    }
}

} // namespace
