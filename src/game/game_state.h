// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

constexpr int32_t MODE_HUMAN_CPU = 0;
constexpr int32_t MODE_HUMAN_HUMAN = 1;
constexpr int32_t MODE_CPU_CPU = 2;

constexpr int32_t RULES_AWARI = 0;
constexpr int32_t RULES_MANCALA = 1;

constexpr int32_t GAME_IN_PLAY = 0;
constexpr int32_t GAME_FINISHED = 1;
constexpr int32_t GAME_RESIGNED = 2;

constexpr int SOUTH = 0;
constexpr int NORTH = 1;

constexpr int PIT_COUNT = 12;
constexpr int ROW_PITS = 6;

// Every field is a 32-bit signed integer, so the settings file and the menu reach any setting
// through one kind of member pointer; a new one goes last, so that the others keep their places.
struct game_record {
    int32_t cpu_clock;
    int32_t screenshot_requested;
    int32_t screenshot_index;
    int32_t game_mode;
    int32_t game_rules;
    int32_t level;
    int32_t game_over;
    int32_t init_stones;
    int32_t board_color;
    int32_t cpu_side;
    int32_t side_to_move;
    std::array<int32_t, 2> cursor;
    std::array<int32_t, 2> stores;
    std::array<int32_t, PIT_COUNT> pits;
};

extern game_record game_state;

// Set by whoever changes what the game screen should show; the main loop redraws on its next pass.
extern int redraw_requested;

constexpr int other_side(int side) {
    return 1 - side;
}

// True when pit lies in the row that side owns: South 0..5, North 6..11.
constexpr bool own_row(int side, int pit) {
    return side == SOUTH ? (pit >= 0 && pit < ROW_PITS) : (pit >= ROW_PITS && pit < PIT_COUNT);
}

constexpr int opposite_pit(int pit) {
    return PIT_COUNT - 1 - pit;
}

// Cursors hold screen columns; North's row is shown right to left.
constexpr int pit_under_cursor(int side, int column) {
    return side == SOUTH ? column : PIT_COUNT - 1 - column;
}

int new_game();
void resign_game();

// True while the game is in play and the computer has the move: always in CPU vs CPU, in Human
// vs CPU when the side to move is the computer's.
bool computer_to_move();

// The names the screens give a game_mode and a game_rules value; a value out of range takes the
// name of the last mode and of Mancala. A setting's value names (game/settings.h) live here too.
const char *game_mode_name(int32_t mode);
const char *game_rules_name(int32_t rules);
