// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdlib>

#include "game/game_state.h"

// Every stone of the game, on the board and in the stores; a pit below zero is a fault at once.
inline int stones_in_play() {
    int total = game_state.stores[SOUTH] + game_state.stores[NORTH];
    for (int32_t pit : game_state.pits) {
        if (pit < 0)
            std::abort();
        total += pit;
    }
    return total;
}
