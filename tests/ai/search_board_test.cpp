// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ai/cpu_turn.h"
#include "ai/reference/exhaustive_search.h"
#include "ai/reference/installed_negamax.h"
#include "ai/reference/search_listing.h"
#include "ai/reference/search_signature.h"
#include "ai/search_board.h"
#include "game/availability.h"
#include "game/rule_sets.h"
#include "game/selected_pit.h"
#include "plain_walk.h"
#include "platform/glibc_rand.h"
#include "reference_search.h"
#include "support/board_helpers.h"
#include "support/pause_recorder.h"

namespace {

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
        return search_move_of(rules)(side, &record);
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
    const struct {
        int32_t rules;
        int byte; // where the stone lands
        int next;
    } cases[] = {
        {RULES_AWARI, 11, NORTH},   // pit 6
        {RULES_MANCALA, 12, SOUTH}, // South's store
        {7, 12, SOUTH},             // any non-zero value plays Mancala
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rules);
        load_root({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
        int count = 0;
        const move_handle *moves = generate_moves(SOUTH, &count);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(*static_cast<const move_record *>(moves[0]), 0);
        EXPECT_EQ(search_move_of(c.rules)(SOUTH, moves[0]), c.next);
        std::array<int8_t, 14> expected{};
        expected[c.byte] = 1;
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
                // A pit of the opponent's row left with a count of the range may be captured.
                const bool capturable =
                    !own_row(side, other) && in_capture_range(AWARI_RULES, expected);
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
        for (const int32_t rules : ALL_RULES) {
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
                    if (play_selected_pit() == 0)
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
        cases.push_back({"random " + std::to_string(trial), ALL_RULES[trial % ALL_RULES.size()],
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

        const root_choice reference = choose_exhaustively();
        EXPECT_EQ(reference.nodes, plain_nodes);
        const int column = reference.column;
        ASSERT_TRUE(column >= 0 && column < ROW_PITS);
        EXPECT_TRUE(column_moves[column]);
        EXPECT_EQ(column_values[column], best) << "column " << column;
        EXPECT_EQ(stack_top, 0);
    }
}

plain_board plain_of(const pit_row &pits) {
    plain_board b{};
    for (int pit = 0; pit < PIT_COUNT; ++pit)
        b.pits[pit] = pits[pit];
    return b;
}

// The pits side may play, in the order the search lists them (row index 0..5).
std::vector<int> listed_pits(const pit_row &pits, int side) {
    std::vector<int> listed;
    for (int k = 0; k < ROW_PITS; ++k) {
        const int pit = side == SOUTH ? 5 - k : 11 - k;
        if (pits[pit] != 0)
            listed.push_back(pit);
    }
    return listed;
}

struct root_check {
    std::string what;
    int stones; // a pit at the opening of its game
    int32_t rules;
    int side;
    pit_row pits;
    int32_t level;
};

// Gathers the stones of other pits into one, until it holds 32 or more.
plain_board gather_into_one_pit(plain_board b, std::mt19937 &random) {
    const int heap = static_cast<int>(random() % PIT_COUNT);
    for (int step = 0; step < 3 * PIT_COUNT && b.pits[heap] < 32; ++step) {
        const int donor = static_cast<int>(random() % PIT_COUNT);
        if (donor != heap) {
            b.pits[heap] += b.pits[donor];
            b.pits[donor] = 0;
        }
    }
    return b;
}

constexpr int32_t CHECKED_LEVELS = 9;

// Games of every stone count the configuration file allows (the settings menu gives 4 to 8),
// both rule sets, played at random from the opening. Each level from 1 to 9 takes the first
// position of the game whose search a plain walk covers in at most limit nodes, so the deep
// levels come from the end of a game; in every other game the stones of the board are first
// gathered into one pit of 32 or more.
std::vector<root_check> make_root_checks(uint64_t limit) {
    std::mt19937 random(8128u);
    std::vector<root_check> checks;
    for (const int32_t rules : ALL_RULES) {
        for (int stones = 1; stones <= 10; ++stones) {
            for (const bool heap : {false, true}) {
                if (heap && stones * PIT_COUNT < 32)
                    continue;
                const std::string what =
                    std::string(heap ? "heap, " : "") + std::to_string(stones) + " stones";
                int32_t level = 1;
                for (int game = 0; game < 5 && level <= CHECKED_LEVELS; ++game) {
                    plain_board b = plain_of({});
                    b.pits.fill(stones);
                    int side = SOUTH;
                    // After a position that is too big, the next few are passed over, more
                    // of them the longer none fits: the game thins out slowly.
                    int next_try = 0;
                    int skip = 1;
                    for (int move = 0; move < 150 && level <= CHECKED_LEVELS; ++move) {
                        if (move == next_try) {
                            const plain_board position = heap ? gather_into_one_pit(b, random) : b;
                            bool fits = false;
                            while (level <= CHECKED_LEVELS) {
                                const uint64_t nodes =
                                    plain_tree_nodes(position, rules, side, level, limit + 1);
                                if (nodes == 0 || nodes > limit)
                                    break;
                                pit_row pits{};
                                std::copy(position.pits.begin(), position.pits.end(), pits.begin());
                                checks.push_back({what, stones, rules, side, pits, level++});
                                fits = true;
                            }
                            skip = fits ? 1 : 2 * skip;
                            next_try = move + skip;
                        }
                        const std::vector<int> moves = listed_pits(
                            {b.pits[0], b.pits[1], b.pits[2], b.pits[3], b.pits[4], b.pits[5],
                             b.pits[6], b.pits[7], b.pits[8], b.pits[9], b.pits[10], b.pits[11]},
                            side);
                        if (moves.empty())
                            break;
                        side = plain_move(b, rules, side, moves[random() % moves.size()]);
                    }
                }
            }
        }
    }
    return checks;
}

// The search the game runs, against the plain walk: the value of every root move, the column
// chosen with the same calls of rand, and the node count.
TEST_F(SearchBoard, EngineMatchesThePlainWalkOnEveryRootMove) {
    const std::vector<root_check> checks = make_root_checks(4000);
    std::set<std::pair<int32_t, int32_t>> rules_and_levels;
    std::set<int> stone_counts_seen;
    int heaps = 0;
    int ties = 0;
    for (size_t i = 0; i < checks.size(); ++i) {
        const root_check &c = checks[i];
        SCOPED_TRACE(c.what + ", rules " + std::to_string(c.rules) + ", level " +
                     std::to_string(c.level) + ", case " + std::to_string(i));
        rules_and_levels.insert({c.rules, c.level});
        heaps += *std::max_element(c.pits.begin(), c.pits.end()) >= 32;
        game_state.pits = c.pits;
        game_state.game_rules = c.rules;
        game_state.side_to_move = c.side;
        game_state.level = c.level;

        uint64_t plain_nodes = 0;
        std::vector<int32_t> plain_values;
        for (const int pit : listed_pits(c.pits, c.side))
            plain_values.push_back(
                plain_search(plain_of(c.pits), c.rules, c.side, pit, c.level - 1, plain_nodes));

        ASSERT_EQ(prepare_search(), 1);
        int count = 0;
        const move_handle *moves = generate_moves(c.side, &count);
        const std::vector<move_handle> roots(moves, moves + count);
        std::vector<int32_t> values;
        for (const move_handle root : roots)
            values.push_back(search_board_node(c.rules, c.side, root, c.level - 1));
        EXPECT_EQ(values, plain_values);
        EXPECT_EQ(stack_top, 0);

        // The root's choice on the plain values: the best, ties broken by the same rand() calls.
        const unsigned seed = 1000u + static_cast<unsigned>(i);
        glibc_srand(seed);
        const int first = glibc_rand();
        glibc_srand(seed);
        int32_t best = VALUE_FLOOR;
        size_t chosen = 0;
        for (size_t j = 0; j < plain_values.size(); ++j) {
            if (plain_values[j] > best) {
                best = plain_values[j];
                chosen = j;
            } else if (plain_values[j] == best && (glibc_rand() & 1)) {
                chosen = j;
            }
        }
        const int after = glibc_rand();
        ties += after != first;
        const int k = *static_cast<const move_record *>(roots[chosen]);

        glibc_srand(seed);
        const root_choice reference = choose_exhaustively();
        EXPECT_EQ(reference.column, c.side == NORTH ? k : ROW_PITS - 1 - k);
        EXPECT_EQ(reference.nodes, plain_nodes);
        EXPECT_EQ(glibc_rand(), after) << "the same calls of rand";
        glibc_srand(seed);
        EXPECT_EQ(choose_cpu_move(), reference.column) << "the game's search";
        EXPECT_EQ(glibc_rand(), after) << "the same calls of rand in the game's search";
        EXPECT_EQ(stack_top, 0);
        stone_counts_seen.insert(c.stones);
    }
    EXPECT_EQ(rules_and_levels.size(), ALL_RULES.size() * CHECKED_LEVELS)
        << "every rule set, every level";
    EXPECT_EQ(stone_counts_seen.size(), 10u) << "every opening from 1 to 10 stones a pit";
    EXPECT_GT(heaps, 80);
    EXPECT_GT(ties, 50);
    EXPECT_GT(checks.size(), 250u);
}

TEST_F(SearchBoard, BoardsBeyondTheStoneBoundAreNotSearched) {
    const struct {
        const char *what;
        pit_row pits;
        int prepared;
    } cases[] = {
        {"255 stones", {21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 24}, 1},
        {"256 stones", {21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 25}, 0},
        {"a pit of 256", {0, 0, 256, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"a negative count", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, -1, 4}, 0},
        {"counts that overflow a sum", {INT32_MAX, INT32_MAX, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        load_root({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        const search_position root_before = position_stack[0];
        game_state.pits = c.pits;
        game_state.level = 1;
        game_state.cursor[SOUTH] = 4;
        EXPECT_EQ(prepare_search(), c.prepared);
        if (c.prepared)
            continue;
        EXPECT_EQ(position_stack[0].counts, root_before.counts) << "nothing is copied";
        const size_t before = search_node_count;
        EXPECT_EQ(choose_cpu_move(), 4) << "the computer plays from its cursor";
        EXPECT_EQ(search_node_count, before) << "nothing is searched";
    }
}

// Every count within 0..255, the bound of the word-wide sowing: bytes read as unsigned, the
// stores modulo 256, as the plain move counts them.
TEST_F(SearchBoard, SowingsUpToTheStoneBoundAgreeWithThePlainMove) {
    std::mt19937 random(255u);
    int big_pits = 0;
    for (int trial = 0; trial < 600; ++trial) {
        pit_row start{};
        int total = 0;
        for (int32_t &pit : start) {
            const int wanted = static_cast<int>(random() % (trial % 3 == 0 ? 256 : 40));
            pit = std::min(wanted, SEARCH_MAX_STONES - total);
            total += pit;
        }
        for (const int32_t rules : ALL_RULES) {
            for (int pit = 0; pit < PIT_COUNT; ++pit) {
                if (start[pit] == 0)
                    continue;
                const int side = pit < ROW_PITS ? SOUTH : NORTH;
                SCOPED_TRACE("trial " + std::to_string(trial) + ", rules " + std::to_string(rules) +
                             ", pit " + std::to_string(pit));
                load_root(start);
                const int next = play_in_search(rules, side, pit);
                plain_board plain = plain_of(start);
                ASSERT_EQ(next, plain_move(plain, rules, side, pit));
                for (int p = 0; p < PIT_COUNT; ++p)
                    ASSERT_EQ(static_cast<uint8_t>(root()[byte_of(p)]), plain.pits[p]) << p;
                for (const int s : {SOUTH, NORTH}) {
                    ASSERT_EQ(static_cast<uint8_t>(root()[SEARCH_STORE_BYTE + s]),
                              plain.gains[s] % 256);
                    ASSERT_EQ(position_stack[0].row_stones[s], plain_row_sum(plain, s));
                }
                big_pits += start[pit] >= 128;
            }
        }
    }
    EXPECT_GT(big_pits, 50);
}

// The search the game runs keeps a leaf's move pending and values it from the slot below; the
// pointer form over the six callbacks writes every slot out. Both must agree on every board the
// search holds, with stores past 127 (read back as signed bytes) and rows banked at the end.
TEST_F(SearchBoard, PendingLeavesAgreeWithSlotsWrittenOut) {
    std::mt19937 random(2552u);
    int wide_stores = 0;
    for (int trial = 0; trial < 400; ++trial) {
        // One row heaped, the other thin: big captures, and games that end with a full row.
        pit_row pits{};
        int total = 0;
        const int heaped = trial % 2 == 0 ? SOUTH : NORTH;
        for (int pit = 0; pit < PIT_COUNT; ++pit) {
            const int most = own_row(heaped, pit) ? 90 : trial % 3 == 0 ? 1 : 4;
            pits[pit] =
                std::min(static_cast<int>(random() % (most + 1)), SEARCH_MAX_STONES - total);
            total += pits[pit];
        }
        const int32_t rules = ALL_RULES[trial / 2 % ALL_RULES.size()];
        const int side = trial / 4 % 2 == 0 ? SOUTH : NORTH;
        const int depth = 1 + trial % 4;
        SCOPED_TRACE("trial " + std::to_string(trial) + ", " + std::to_string(total) + " stones");
        load_root(pits);
        int count = 0;
        const move_handle *moves = generate_moves(side, &count);
        const std::vector<move_handle> roots(moves, moves + count);
        const make_move_fn play = search_move_of(rules);
        // Installs the six callbacks for search_node.
        search_best_move(push_position, pop_position, generate_moves, play, unmake_move, evaluate,
                         side, 1);
        for (const move_handle root : roots) {
            const size_t before = search_node_count;
            const int32_t written_out = search_node(side, root, depth);
            const size_t written_out_nodes = search_node_count - before;
            const int32_t pending = search_board_node(rules, side, root, depth);
            EXPECT_EQ(pending, written_out);
            EXPECT_EQ(search_node_count - before - written_out_nodes, written_out_nodes);
            EXPECT_EQ(stack_top, 0);
            // The plain walk counts in whole numbers, and so must the stores past 127.
            const int k = *static_cast<const move_record *>(root);
            uint64_t plain_nodes = 0;
            EXPECT_EQ(plain_search(plain_of(pits), rules, side, side == SOUTH ? 5 - k : 11 - k,
                                   depth, plain_nodes),
                      written_out);
            wide_stores += std::abs(written_out) > 127;
        }
    }
    EXPECT_GT(wide_stores, 15) << "stores past 127 seen";
}

TEST_F(SearchBoard, CaptureOfMoreThan127StonesIsValuedAsItIs) {
    // South's lone stone in pit 4 lands in empty pit 5 and takes the 140 stones of pit 6 with it.
    const pit_row pits = {1, 0, 0, 0, 1, 0, 140, 2, 0, 0, 0, 0};
    const move_record pit_four = static_cast<move_record>(record_of(4));
    load_root(pits);
    EXPECT_EQ(search_board_node(RULES_MANCALA, SOUTH, &pit_four, 0), 141);
    load_root(pits);
    search_mancala_move(SOUTH, &pit_four);
    EXPECT_EQ(evaluate(SOUTH), 141);
    EXPECT_EQ(evaluate(NORTH), -141);
}

TEST_F(SearchBoard, DepthIsHeldWithinTheSlotsAboveTheCurrentOne) {
    // Two lone stones chase each other round the board: deep trees, yet small.
    load_root({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
    const auto nodes_from = [](int top, int depth) {
        position_stack[top] = position_stack[0];
        stack_top = top;
        const size_t before = search_node_count;
        const move_handle chosen = search_board_best_move(RULES_AWARI, SOUTH, depth);
        EXPECT_EQ(stack_top, top);
        EXPECT_EQ(chosen == nullptr, top == SEARCH_MAX_DEPTH);
        return search_node_count - before;
    };
    const struct {
        int top;
        int depth;
        int held_depth;
    } cases[] = {
        {0, 25, SEARCH_MAX_DEPTH}, {15, SEARCH_MAX_DEPTH, 5}, {19, 3, 1}, {7, 4, 4}, {7, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.top) + ", depth " + std::to_string(c.depth));
        EXPECT_EQ(nodes_from(c.top, c.depth), nodes_from(0, c.held_depth));
    }
    EXPECT_EQ(nodes_from(SEARCH_MAX_DEPTH, 3), 0u) << "no room above the last slot";

    stack_top = SEARCH_MAX_DEPTH;
    const move_record first = 0;
    EXPECT_EQ(search_board_node(RULES_AWARI, SOUTH, &first, 2), VALUE_FLOOR);
    EXPECT_EQ(stack_top, SEARCH_MAX_DEPTH);
    stack_top = 0;
}

} // namespace
