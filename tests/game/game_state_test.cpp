// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <cstddef>

#include "game/game_state.h"
#include "support/board_helpers.h"

namespace {

struct settings_snapshot {
    int32_t cpu_clock, screenshot_requested, screenshot_index, game_mode, game_rules, level,
        init_stones, board_color;
};

settings_snapshot settings() {
    const auto &g = game_state;
    return {g.cpu_clock, g.screenshot_requested, g.screenshot_index, g.game_mode, g.game_rules,
            g.level,     g.init_stones,          g.board_color};
}

bool operator==(const settings_snapshot &a, const settings_snapshot &b) {
    return a.cpu_clock == b.cpu_clock && a.screenshot_requested == b.screenshot_requested &&
           a.screenshot_index == b.screenshot_index && a.game_mode == b.game_mode &&
           a.game_rules == b.game_rules && a.level == b.level && a.init_stones == b.init_stones &&
           a.board_color == b.board_color;
}

TEST(GameState, FieldsAreThirtyTwoBitInTheirOrder) {
    EXPECT_EQ(sizeof(game_record), 4u * (11 + 2 + 2 + 12));
    EXPECT_EQ(offsetof(game_record, cpu_clock), 0u);
    EXPECT_EQ(offsetof(game_record, screenshot_index), 8u);
    EXPECT_EQ(offsetof(game_record, side_to_move), 40u);
    EXPECT_EQ(offsetof(game_record, cursor), 44u);
    EXPECT_EQ(offsetof(game_record, stores), 52u);
    EXPECT_EQ(offsetof(game_record, pits), 60u);
}

TEST(NewGame, FillsEveryPitAndResetsTheTurnLeavingSettingsAlone) {
    for (int stones : {4, 8}) {
        game_state = {};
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
        game_state.side_to_move = NORTH;
        game_state.cpu_side = SOUTH;
        game_state.cursor = {3, 5};
        game_state.stores = {20, 9};
        const settings_snapshot before = settings();

        EXPECT_EQ(new_game(), 0);

        EXPECT_EQ(stones_in_play(), 12 * stones);
        for (int32_t pit : game_state.pits)
            EXPECT_EQ(pit, stones);
        EXPECT_EQ(game_state.stores[SOUTH], 0);
        EXPECT_EQ(game_state.stores[NORTH], 0);
        EXPECT_EQ(game_state.cursor[SOUTH], 0);
        EXPECT_EQ(game_state.cursor[NORTH], 0);
        EXPECT_EQ(pit_under_cursor(SOUTH, game_state.cursor[SOUTH]), 0);
        EXPECT_EQ(pit_under_cursor(NORTH, game_state.cursor[NORTH]), 11);
        EXPECT_EQ(game_state.game_over, GAME_IN_PLAY);
        EXPECT_EQ(game_state.side_to_move, SOUTH);
        EXPECT_EQ(game_state.cpu_side, NORTH);
        EXPECT_TRUE(settings() == before);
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
        game_state = {};
        game_state.init_stones = 4;
        new_game();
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
        EXPECT_EQ(opposite_pit(opposite_pit(pit)), pit);
    }
    EXPECT_EQ(opposite_pit(0), 11);
    EXPECT_EQ(opposite_pit(5), 6);
    EXPECT_EQ(pit_under_cursor(NORTH, 5), 6);
    EXPECT_EQ(pit_under_cursor(NORTH, 0), 11);
    EXPECT_EQ(pit_under_cursor(SOUTH, 4), 4);
    EXPECT_EQ(other_side(SOUTH), NORTH);
    EXPECT_EQ(other_side(NORTH), SOUTH);
}

} // namespace
