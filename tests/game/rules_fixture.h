// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "game/game_state.h"
#include "game/game_view.h"
#include "support/board_helpers.h"
#include "support/pause_recorder.h"

inline constexpr pit_row FULL_BOARD = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};

inline int frames_shown = 0; // draw_game + flip_screen, through game_view_step
inline int frames_drawn = 0; // draw_game without a flip, through game_view_draw

inline void count_shown_frame() {
    ++frames_shown;
}
inline void count_drawn_frame() {
    ++frames_drawn;
}

inline bool same_record(const game_record &a, const game_record &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The screen column whose cursor marks pit for side.
inline int column_of(int side, int pit) {
    return side == SOUTH ? pit : PIT_COUNT - 1 - pit;
}

// One move from a set position: what the board becomes, what each store gains, who moves next
// and how many animated steps the move shows.
struct move_case {
    const char *what;
    int side;
    int pit;
    pit_row before;
    pit_row after;
    std::array<int32_t, 2> store_gain;
    int next_side;
    int steps;
};

// A fresh game of Awari with 4 stones a pit; every frame is counted and every pause recorded.
class rules_test : public ::testing::Test {
  protected:
    void SetUp() override {
        game_state = {};
        game_state.init_stones = 4;
        new_game();
        redraw_requested = 0;
        saved_step = game_view_step;
        saved_draw = game_view_draw;
        game_view_step = count_shown_frame;
        game_view_draw = count_drawn_frame;
        clear_counts();
    }

    void TearDown() override {
        game_view_step = saved_step;
        game_view_draw = saved_draw;
        game_state = {};
        redraw_requested = 1;
    }

    void clear_counts() {
        frames_shown = 0;
        frames_drawn = 0;
        pauses.clear();
    }

    // side is to move, with its cursor on pit; the stores are emptied.
    void set_position(int side, const pit_row &pits, int pit = 0) {
        game_state.pits = pits;
        game_state.stores = {0, 0};
        game_state.side_to_move = side;
        game_state.cursor[side] = column_of(side, pit);
        clear_counts();
    }

    // Every step shown is one frame and one pause of SOW_DELAY_US; nothing is drawn unshown.
    void expect_steps(int steps) const {
        EXPECT_EQ(frames_shown, steps);
        EXPECT_EQ(frames_drawn, 0);
        ASSERT_EQ(pauses.pauses().size(), static_cast<size_t>(steps));
        EXPECT_EQ(pauses.total_us(), static_cast<uint64_t>(steps) * SOW_DELAY_US);
    }

    void expect_move(int (*move)(), const move_case &c) {
        SCOPED_TRACE(c.what);
        set_position(c.side, c.before, c.pit);
        game_state.stores = {10, 20}; // captures add to what is banked already
        const int total = stones_in_play();
        ASSERT_EQ(move(), 1);
        EXPECT_EQ(game_state.pits, c.after);
        EXPECT_EQ(game_state.stores[SOUTH], 10 + c.store_gain[SOUTH]);
        EXPECT_EQ(game_state.stores[NORTH], 20 + c.store_gain[NORTH]);
        EXPECT_EQ(game_state.side_to_move, c.next_side);
        EXPECT_EQ(game_state.game_over, GAME_IN_PLAY);
        EXPECT_EQ(stones_in_play(), total);
        expect_steps(c.steps);
    }

    pause_recorder pauses;

  private:
    void (*saved_step)() = nullptr;
    void (*saved_draw)() = nullptr;
};
