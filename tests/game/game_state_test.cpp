// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "game/game_state.h"
#include "support/board_helpers.h"

namespace {

// A field added last, as the settings table asks, moves none of these.
TEST(GameState, FieldsAreThirtyTwoBitInTheirOrder) {
    const struct {
        const char *name;
        size_t offset, size;
        size_t words; // of 32 bits
    } fields[] = {
        {"cpu_clock", offsetof(game_record, cpu_clock), sizeof game_state.cpu_clock, 1},
        {"screenshot_requested", offsetof(game_record, screenshot_requested),
         sizeof game_state.screenshot_requested, 1},
        {"screenshot_index", offsetof(game_record, screenshot_index),
         sizeof game_state.screenshot_index, 1},
        {"game_mode", offsetof(game_record, game_mode), sizeof game_state.game_mode, 1},
        {"game_rules", offsetof(game_record, game_rules), sizeof game_state.game_rules, 1},
        {"level", offsetof(game_record, level), sizeof game_state.level, 1},
        {"game_over", offsetof(game_record, game_over), sizeof game_state.game_over, 1},
        {"init_stones", offsetof(game_record, init_stones), sizeof game_state.init_stones, 1},
        {"board_color", offsetof(game_record, board_color), sizeof game_state.board_color, 1},
        {"cpu_side", offsetof(game_record, cpu_side), sizeof game_state.cpu_side, 1},
        {"side_to_move", offsetof(game_record, side_to_move), sizeof game_state.side_to_move, 1},
        {"cursor", offsetof(game_record, cursor), sizeof game_state.cursor, 2},
        {"stores", offsetof(game_record, stores), sizeof game_state.stores, 2},
        {"pits", offsetof(game_record, pits), sizeof game_state.pits, 12},
    };
    // Running end of the fields seen so far. Eleven one-word fields put cursor at 44, stores at 52
    // and pits at 60, and the pits end at 108.
    size_t next = 0;
    for (const auto &field : fields) {
        SCOPED_TRACE(field.name);
        // Each offset must equal the end of the field before, so a reordered field, a field put in
        // between or padding fails here.
        EXPECT_EQ(field.offset, next);
        EXPECT_EQ(field.size, 4 * field.words);
        next = field.offset + field.size;
    }
    // Nothing wider follows them.
    EXPECT_EQ(alignof(game_record), alignof(int32_t));
}

// Each round fills the record with values new_game has to replace, snapshots it, and then compares
// the two: the fields for board and turn by value, the rest byte for byte.
TEST(NewGame, FillsEveryPitAndResetsTheTurnLeavingSettingsAlone) {
    for (int stones : {4, 8}) {
        // A field added later starts as neither 0 nor anything new_game writes.
        std::memset(&game_state, 0x5A, sizeof game_state);
        game_state.cpu_clock = 330;
        game_state.screenshot_requested = 1;
        game_state.screenshot_index = 7;
        game_state.game_mode = MODE_CPU_CPU;
        game_state.game_rules = RULES_MANCALA;
        game_state.level = 6;
        game_state.init_stones = stones;
        game_state.board_color = 0x1234;
        // leftovers of a finished game
        game_state.game_over = GAME_FINISHED;
        // The turn, cpu_side, cursors and stores start different from what new_game writes, so a
        // field it missed would show.
        game_state.side_to_move = NORTH;
        game_state.cpu_side = SOUTH;
        game_state.cursor = {3, 5};
        game_state.stores = {20, 9};
        const game_record before = game_state;

        EXPECT_EQ(new_game(), 0);

        EXPECT_EQ(stones_in_play(), 12 * stones);
        for (int32_t pit : game_state.pits)
            EXPECT_EQ(pit, stones);
        EXPECT_EQ(game_state.stores[SOUTH], 0);
        EXPECT_EQ(game_state.stores[NORTH], 0);
        EXPECT_EQ(game_state.cursor[SOUTH], 0);
        EXPECT_EQ(game_state.cursor[NORTH], 0);
        EXPECT_EQ(pit_under_cursor(SOUTH, game_state.cursor[SOUTH]), 0);
        // A cursor holds a column, not a pit number: column 0 is pit 0 for South but pit 11 for
        // North.
        EXPECT_EQ(pit_under_cursor(NORTH, game_state.cursor[NORTH]), 11);
        EXPECT_EQ(game_state.game_over, GAME_IN_PLAY);
        EXPECT_EQ(game_state.side_to_move, SOUTH);
        EXPECT_EQ(game_state.cpu_side, NORTH);
        // Every other field, the settings among them, as it was.
        game_record others = game_state;
        // These six fields are the ones new_game may change; with the old values copied back, a
        // difference left for memcmp is a field it should not have touched. A new field that
        // new_game sets must be added to this list.
        others.pits = before.pits;
        others.stores = before.stores;
        others.cursor = before.cursor;
        others.game_over = before.game_over;
        others.side_to_move = before.side_to_move;
        others.cpu_side = before.cpu_side;
        EXPECT_EQ(std::memcmp(&others, &before, sizeof before), 0);
    }
}

TEST(ResignGame, OnlyAGameInPlayBecomesResigned) {
    const struct {
        int32_t before, after;
    } cases[] = {
        {GAME_IN_PLAY, GAME_RESIGNED},
        {GAME_RESIGNED, GAME_RESIGNED},
        {GAME_FINISHED, GAME_FINISHED},
    };
    for (const auto &c : cases) {
        // TEST has no fixture, and game_state is global, so each case clears what earlier tests
        // and cases left.
        game_state = {};
        game_state.init_stones = 4;
        new_game();
        // 9 differs from the 4 dealt, so a fresh deal or a moved stone would show.
        game_state.pits[3] = 9;
        game_state.game_over = c.before;
        resign_game();
        EXPECT_EQ(game_state.game_over, c.after) << "from " << c.before;
        EXPECT_EQ(game_state.pits[3], 9) << "resigning awards nothing and moves no stone";
        EXPECT_EQ(game_state.stores[SOUTH] + game_state.stores[NORTH], 0);
    }
}

TEST(BoardGeometry, RowsOppositesAndCursors) {
    for (int pit = 0; pit < PIT_COUNT; ++pit) {
        EXPECT_EQ(own_row(SOUTH, pit), pit < 6) << pit;
        EXPECT_EQ(own_row(NORTH, pit), pit >= 6) << pit;
        // Taking the opposite twice must return to the start, which a function returning its own
        // argument would pass too; the fixed pairs 0 and 11, 5 and 6 rule that out.
        EXPECT_EQ(opposite_pit(opposite_pit(pit)), pit);
    }
    EXPECT_EQ(opposite_pit(0), 11);
    EXPECT_EQ(opposite_pit(5), 6);
    // North's columns run against its pit numbers, so the pit is 11 - column, and column 5 is pit
    // 6.
    EXPECT_EQ(pit_under_cursor(NORTH, 5), 6);
    EXPECT_EQ(pit_under_cursor(NORTH, 0), 11);
    EXPECT_EQ(pit_under_cursor(SOUTH, 4), 4);
    EXPECT_EQ(other_side(SOUTH), NORTH);
    EXPECT_EQ(other_side(NORTH), SOUTH);
}

} // namespace
