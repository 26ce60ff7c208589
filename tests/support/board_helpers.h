// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

#include "game/game_state.h"

// The twelve pits of a board, 0..11 in sowing order.
using pit_row = std::array<int32_t, PIT_COUNT>;

// The stones in the twelve pits of game_state.
inline int stones_in_pits() {
    int total = 0;
    for (const int32_t pit : game_state.pits)
        total += pit;
    return total;
}

// Every stone of the game: in the pits and in both stores.
inline int stones_in_play() {
    return stones_in_pits() + game_state.stores[SOUTH] + game_state.stores[NORTH];
}

// A count below zero is a fault of the rules, whatever the sums say.
inline bool no_pit_below_zero() {
    for (const int32_t pit : game_state.pits)
        if (pit < 0)
            return false;
    return true;
}
