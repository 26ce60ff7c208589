// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

#include "game/game_state.h"

// Fixed positions for timing the search and for its node-count signature.
struct bench_position {
    const char *name;
    int32_t rules;
    int32_t side;
    std::array<int32_t, PIT_COUNT> pits;
};

extern const std::array<bench_position, 6> BENCH_POSITIONS;

// The signature searches every bench position at every level up to this one.
constexpr int32_t SIGNATURE_LEVEL = 8;

// Puts position into game_state, in play, with empty stores, to be searched to level.
void load_bench_position(const bench_position &position, int32_t level);

// Moves the exhaustive search plays (the moves it lists, one node each) over the whole list: any
// change that alters the search changes it. Leaves the last position in game_state.
uint64_t search_signature();
// The same for the game's pruned search, whose figure moves with every change to its pruning.
uint64_t pruned_search_signature();
