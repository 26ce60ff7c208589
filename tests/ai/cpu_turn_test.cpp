// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "ai/cpu_turn.h"
#include "ai/search_board.h"
#include "game/availability.h"
#include "game/game_end.h"
#include "game/game_state.h"
#include "game/game_view.h"
#include "game/rule_sets.h"
#include "platform/glibc_rand.h"
#include "support/board_helpers.h"
#include "support/pause_recorder.h"

namespace {

// Holds the computer's turn to fixed positions and to whole games, all through the global
// game_state. SetUp deals a known game; most tests then overwrite it with set_position, ask
// choose_cpu_move for a column or let cpu_turn play, and read the pits, stores, cursor and
// recorded pauses back. The tie-break is pinned by seeding glibc_srand just before a call, so
// reseeding must come right ahead of the call it is meant for.
class cpu_turn_test : public ::testing::Test {
  protected:
    void SetUp() override {
        // Cleared first, then the settings, then new_game, so the game starts with nothing left
        // over from elsewhere.
        game_state = {};
        game_state.init_stones = 4;
        game_state.level = 1;
        new_game();
    }
    // game_state is global and outlives the fixture; clearing it keeps one test's position out of
    // the next.
    void TearDown() override { game_state = {}; }

    // Writes just these five fields. The cursor, game_over, game_mode and cpu_side keep their
    // values, so a test that depends on one sets it itself. The stores start at zero, so
    // afterwards they hold only what the turn banked.
    static void set_position(int32_t rules, int side, int32_t level, const pit_row &pits) {
        game_state.game_rules = rules;
        game_state.side_to_move = side;
        game_state.level = level;
        game_state.pits = pits;
        game_state.stores = {0, 0};
    }

    // Nodes choose_cpu_move visits at the level given.
    static uint64_t nodes_at(int32_t level) {
        // The level stays changed after the call; a later search has to set its own.
        game_state.level = level;
        // The counter runs on across searches, so only the difference belongs to this one.
        const size_t before = search_node_count;
        choose_cpu_move();
        return search_node_count - before;
    }

    // gtest builds a new fixture for each test, so the record starts empty there; tests that loop
    // over cases call clear() between them.
    pause_recorder pauses;
};

using CpuTurn = cpu_turn_test;

// A seed whose first rand has the given lowest bit.
unsigned seed_with_first_bit(int bit) {
    // bit must be 0 or 1, as no other value ever matches and the loop has no other end. The search
    // leaves the generator one draw on, so callers seed again with the result.
    for (unsigned seed = 1;; ++seed) {
        glibc_srand(seed);
        if ((glibc_rand() & 1) == bit)
            return seed;
    }
}

TEST_F(CpuTurn, PositionsWithOneBestMoveGiveItsColumnWithoutATieBreak) {
    const struct {
        int32_t rules;
        int side;
        int32_t level;
        pit_row pits;
        int column;
    } cases[] = {
        {RULES_AWARI, SOUTH, 1, {4, 1, 6, 3, 0, 6, 2, 5, 3, 3, 0, 5}, 3},
        {RULES_MANCALA, NORTH, 2, {6, 3, 1, 1, 0, 5, 1, 6, 0, 6, 2, 6}, 1},
        {RULES_AWARI, SOUTH, 3, {6, 4, 6, 5, 3, 4, 0, 2, 6, 5, 4, 6}, 4},
        {RULES_AWARI, NORTH, 3, {3, 4, 6, 3, 6, 3, 4, 5, 1, 1, 1, 2}, 1},
        {RULES_MANCALA, SOUTH, 4, {2, 1, 4, 5, 0, 0, 6, 1, 0, 1, 3, 5}, 3},
        {RULES_MANCALA, SOUTH, 4, {1, 6, 1, 2, 3, 5, 0, 0, 2, 5, 0, 6}, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("rules " + std::to_string(c.rules) + ", level " + std::to_string(c.level) +
                     ", column " + std::to_string(c.column));
        set_position(c.rules, c.side, c.level, c.pits);
        const pit_row before = game_state.pits;
        // Notes the first number of seed 3 and rewinds. Had choose_cpu_move drawn even once, the
        // glibc_rand after it would give the second number instead of first.
        glibc_srand(3);
        const int first = glibc_rand();
        glibc_srand(3);
        EXPECT_EQ(choose_cpu_move(), c.column);
        EXPECT_EQ(glibc_rand(), first) << "rand was called";
        // Back at the bottom: the search popped as many positions as it pushed.
        EXPECT_EQ(stack_top, 0);
        EXPECT_EQ(game_state.pits, before) << "the search works on its own copy";
    }
}

TEST_F(CpuTurn, PausesThenPlaysTheChosenPitUnderItsCursor) {
    set_position(RULES_AWARI, SOUTH, 1, {4, 1, 6, 3, 0, 6, 2, 5, 3, 3, 0, 5});
    // Starts away from pit 3, so that the cursor is seen to move there.
    game_state.cursor[SOUTH] = 0;
    ASSERT_EQ(cpu_turn(), 1);
    EXPECT_EQ(game_state.cursor[SOUTH], 3);
    // Pit 3 sows 3 stones into pits 4, 5 and 6; pit 6 then holds 3 and is taken.
    const pit_row after = {4, 1, 6, 0, 1, 7, 0, 5, 3, 3, 0, 5};
    EXPECT_EQ(game_state.pits, after);
    EXPECT_EQ(game_state.stores[SOUTH], 3);
    EXPECT_EQ(game_state.side_to_move, NORTH);
    // The pause before the move comes first, then four sow delays for three stones sown and a
    // capture. A single stone sown without a capture, as in the next test, gives one.
    const std::vector<uint32_t> expected = {CPU_PAUSE_US, SOW_DELAY_US, SOW_DELAY_US, SOW_DELAY_US,
                                            SOW_DELAY_US};
    EXPECT_EQ(pauses.pauses(), expected);
}

TEST_F(CpuTurn, RefusedChoiceWalksRightToTheFirstPitTheRulesAccept) {
    // North's row is empty. Pit 2 keeps it empty, so the search's banking gives South every
    // stone, but pit 2 lands on pit 3 and is refused. Columns 3 and 4 are empty; the walk to the
    // right reaches pit 5, never pit 0 on its left.
    const struct {
        const char *what;
        pit_row before;
        pit_row after;
    } cases[] = {
        {"lone stones", {0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"playable pit on the left",
         {6, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0},
         {6, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        game_state.game_mode = MODE_CPU_CPU;
        set_position(RULES_AWARI, SOUTH, 1, c.before);
        // Shows that the refusal really arises: the search does want pit 2 and the rules do not
        // accept it. Without these two checks the test could pass with no walk to the right at
        // all.
        EXPECT_EQ(choose_cpu_move(), 2);
        ASSERT_FALSE(pit_is_playable(SOUTH, 2));

        // Drops the pauses of the case before, which the same recorder still holds.
        pauses.clear();
        ASSERT_EQ(cpu_turn(), 1);
        EXPECT_EQ(game_state.cursor[SOUTH], 5);
        // Pit 5's only stone lands in pit 6, and pit 2 keeps the stone it was refused.
        EXPECT_EQ(game_state.pits, c.after);
        EXPECT_EQ(game_state.side_to_move, NORTH);
        EXPECT_EQ(pauses.pauses(), (std::vector<uint32_t>{CPU_PAUSE_US, SOW_DELAY_US}));
    }
}

TEST_F(CpuTurn, MancalaPlaysPitFiveIntoTheStoreWhicheverWayTheTieFalls) {
    // Both moves end the search's game with South banking 2, so rand picks: pit 5 at once, or
    // pit 2, which the rules refuse, and the walk to the right reaches pit 5.
    for (const int bit : {0, 1}) {
        SCOPED_TRACE(bit);
        set_position(RULES_MANCALA, SOUTH, 1, {0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0});
        // The round before left the cursor on pit 5 and set_position does not move it, so it is
        // put back for the check below to mean something.
        game_state.cursor[SOUTH] = 0;
        const unsigned seed = seed_with_first_bit(bit);
        glibc_srand(seed);
        // An odd first number gives pit 2, an even one pit 5.
        EXPECT_EQ(choose_cpu_move(), bit ? 2 : 5);
        // choose_cpu_move used up the draw. Seeding again makes cpu_turn meet the same tie with
        // the same number, so it starts from the same choice.
        glibc_srand(seed);
        pauses.clear();
        ASSERT_EQ(cpu_turn(), 1);
        EXPECT_EQ(game_state.cursor[SOUTH], 5);
        EXPECT_EQ(game_state.pits, (pit_row{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(game_state.stores[SOUTH], 1);
        EXPECT_EQ(game_state.side_to_move, SOUTH) << "the last stone fell into the store";
        // No sow delay here: the only stone goes straight into the store, not into a pit.
        EXPECT_EQ(pauses.pauses(), std::vector<uint32_t>{CPU_PAUSE_US});
    }
}

// In the first two cases all pits are full and only game_over stops the turn. In the last two the
// game is still on but South has nothing to play: the stone in pit 4 would only reach pit 5 while
// North's row is empty, or South's own row is empty.
TEST_F(CpuTurn, DoesNothingWhenTheGameIsOverOrNoPitIsPlayable) {
    const struct {
        const char *what;
        int32_t game_over;
        pit_row pits;
    } cases[] = {
        {"finished", GAME_FINISHED, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
        {"resigned", GAME_RESIGNED, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
        {"only a stone that stays home", GAME_IN_PLAY, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"empty row", GAME_IN_PLAY, {0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0}},
    };
    for (const int32_t rules : ALL_RULES) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", rules " + std::to_string(rules));
            set_position(rules, SOUTH, 3, c.pits);
            // Set for each case after set_position, which leaves it alone; otherwise GAME_RESIGNED
            // would carry over into the cases still in play.
            game_state.game_over = c.game_over;
            // Two different columns, neither of them 0, so that a cursor moved or reset on either
            // side shows.
            game_state.cursor = {2, 4};
            const game_record before = game_state;
            pauses.clear();
            EXPECT_EQ(cpu_turn(), 0);
            EXPECT_TRUE(pauses.pauses().empty());
            EXPECT_EQ(game_state.cursor, before.cursor);
            EXPECT_EQ(game_state.pits, before.pits);
            EXPECT_EQ(game_state.side_to_move, SOUTH);
        }
    }
}

TEST_F(CpuTurn, LevelsOutsideOneToTwentyAreSearchedAtTheNearestOfThem) {
    // Two lone stones chase each other round the board: a tree deeper than 20 plies, yet small.
    set_position(RULES_AWARI, SOUTH, 1, {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
    const uint64_t one = nodes_at(1);
    const uint64_t twenty = nodes_at(SEARCH_MAX_DEPTH);
    // If the tree ended before ply 20, deeper searches would visit the same nodes whether or not
    // the level is limited, and the comparisons below would prove nothing.
    ASSERT_GT(twenty, nodes_at(SEARCH_MAX_DEPTH - 1)) << "the board must outlast 20 plies";
    for (const int32_t level : {0, -1, INT32_MIN})
        EXPECT_EQ(nodes_at(level), one) << level;
    // Equal node counts mean equal depth here: 21 and INT32_MAX search no further than 20 does.
    for (const int32_t level : {21, 1000, INT32_MAX})
        EXPECT_EQ(nodes_at(level), twenty) << level;
    EXPECT_EQ(stack_top, 0);
}

// Every turn the computer is asked to play while a pit is playable ends in a move, whatever the
// search chooses, and the stones stay on the board or in the stores.
TEST_F(CpuTurn, ComputerAgainstComputerPlaysWholeGames) {
    // A fixed seed gives the same settings in each run, so a failing game number can be played
    // again.
    std::mt19937 random(909u);
    int finished = 0;
    for (int game = 0; game < 40; ++game) {
        SCOPED_TRACE(game);
        game_state.game_mode = MODE_CPU_CPU;
        game_state.game_rules = ALL_RULES[game % ALL_RULES.size()];
        // One to six stones a pit and, below, levels one to four, low enough to search whole games
        // quickly.
        game_state.init_stones = 1 + static_cast<int32_t>(random() % 6);
        game_state.level = 1 + static_cast<int32_t>(random() % 4);
        new_game();
        const int total = stones_in_play();
        // The cap ends games that would go round without finishing; they are not counted in
        // finished.
        for (int move = 0; move < 400 && game_state.game_over == GAME_IN_PLAY; ++move) {
            // Asked before the turn, because cpu_turn returns 0 when no pit is playable and the
            // assertion below demands 1.
            if (no_move_available()) {
                finish_game();
                ++finished;
                break;
            }
            // Read before the turn, which may hand side_to_move to the other side.
            const int mover = game_state.side_to_move;
            ASSERT_EQ(cpu_turn(), 1) << "move " << move;
            // Where laps do not skip the emptied pit, a long sowing can drop a stone back into it,
            // so the pit has to be empty only under the other rule sets.
            EXPECT_TRUE(game_state.pits[pit_under_cursor(mover, game_state.cursor[mover])] == 0 ||
                        !rule_set_of(game_state.game_rules).laps_skip_emptied_pit)
                << "the cursor marks the pit just emptied";
            ASSERT_EQ(stones_in_play(), total);
            // Handed over after each turn, whichever side is to move next.
            game_state.cpu_side = other_side(game_state.cpu_side);
        }
    }
    // More than half of the 40 games must run until no move is left, so that the checks above
    // cover endings too.
    EXPECT_GT(finished, 20);
}

} // namespace
