// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

#include "game/game_state.h"
#include "game/rule_sets.h"

// The search written out plainly on the live board's numbering, pit by pit and stone by stone,
// to check the search board's counts and values against. Stores hold gains since the root.
struct plain_board {
    std::array<int, PIT_COUNT> pits;
    std::array<int, 2> gains;
};

inline int plain_row_sum(const plain_board &b, int side) {
    int sum = 0;
    for (int pit = 0; pit < PIT_COUNT; ++pit)
        if (own_row(side, pit))
            sum += b.pits[pit];
    return sum;
}

// Plays pit for side without the availability rule; returns the side to move next.
inline int plain_move(plain_board &b, int32_t rules, int side, int pit) {
    int stones = b.pits[pit];
    b.pits[pit] = 0;
    const int opponent = other_side(side);
    int i = pit;
    if (rules == RULES_AWARI) {
        while (stones > 0) {
            i = (i + 1) % PIT_COUNT;
            if (i == pit)
                continue;
            ++b.pits[i];
            --stones;
        }
        while (own_row(opponent, i) && in_capture_range(AWARI_RULES, b.pits[i])) {
            b.gains[side] += b.pits[i];
            b.pits[i] = 0;
            --i;
        }
        return opponent;
    }
    const int after_store = side == SOUTH ? 6 : 0;
    i = (pit + 1) % PIT_COUNT;
    for (;;) {
        if (i == after_store) {
            ++b.gains[side];
            if (--stones == 0)
                return side;
        }
        ++b.pits[i];
        if (--stones == 0)
            break;
        i = (i + 1) % PIT_COUNT;
    }
    const int facing = opposite_pit(i);
    if (own_row(side, i) && in_capture_range(MANCALA_RULES, b.pits[i]) && b.pits[facing] > 0) {
        b.gains[side] += b.pits[i] + b.pits[facing];
        b.pits[i] = 0;
        b.pits[facing] = 0;
    }
    return opponent;
}

inline int plain_value(plain_board b, int side) {
    const int south = plain_row_sum(b, SOUTH);
    const int north = plain_row_sum(b, NORTH);
    if (south == 0 || north == 0) {
        b.gains[SOUTH] += south;
        b.gains[NORTH] += north;
    }
    return b.gains[side] - b.gains[other_side(side)];
}

// Value for side of playing pit, depth further plies; nodes counts every move made.
inline int plain_search(plain_board b, int32_t rules, int side, int pit, int depth,
                        uint64_t &nodes) {
    ++nodes;
    const int next = plain_move(b, rules, side, pit);
    if (depth == 0)
        return plain_value(b, side);
    bool any = false;
    int best = 0;
    for (int reply = 0; reply < PIT_COUNT; ++reply) {
        if (!own_row(next, reply) || b.pits[reply] == 0)
            continue;
        const int v = plain_search(b, rules, next, reply, depth - 1, nodes);
        best = any && best > v ? best : v;
        any = true;
    }
    if (!any)
        return plain_value(b, side);
    return next == side ? best : -best;
}

// Nodes of a whole search of side to level plies from b, counted up to limit: enough to tell
// whether a plain walk of it stays small.
inline uint64_t plain_tree_nodes(const plain_board &b, int32_t rules, int side, int plies,
                                 uint64_t limit) {
    uint64_t nodes = 0;
    for (int pit = 0; pit < PIT_COUNT && nodes < limit && plies > 0; ++pit) {
        if (!own_row(side, pit) || b.pits[pit] == 0)
            continue;
        ++nodes;
        plain_board next = b;
        const int mover = plain_move(next, rules, side, pit);
        nodes += plain_tree_nodes(next, rules, mover, plies - 1, limit - nodes);
    }
    return nodes;
}
