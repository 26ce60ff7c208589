// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// The order in which the pruned search tries the moves of a node, and the sowing step of each
// move it tries: by value far from the leaves, the moves that take stones or give another turn
// first nearer them. The killer is the row index of the move that last cut the search off in
// that slot, -1 for none; the search keeps it. The order changes no value the search finds, only
// how soon a cut-off comes.

#include <array>
#include <cstdint>

#include "ai/search_board.h"
#include "ai/search_evaluation.h"
#include "ai/search_moves.h"

namespace search_detail {

// Ordering the moves by their value costs an evaluation each: it pays only this far from the
// leaves (measured: at every depth it costs more instructions than it saves).
constexpr int SORT_MIN_DEPTH = 6;

struct ordered_move {
    const sow_step *step;
    int row_index;
};

template <typename RULES> struct move_ordering {
    using move_laps = std::array<sow_step, SEARCH_ROW_PITS>;
    using move_order = std::array<ordered_move, SEARCH_ROW_PITS>;

    // The step of playing byte start of slot; one of many laps is built into laps.
    [[gnu::always_inline]] static const sow_step &step_of(const search_position &slot, int start,
                                                          sow_step &laps) {
        const unsigned n = static_cast<uint8_t>(slot.counts[start]);
        if (__builtin_expect(n < DIRECT_STONES, 1))
            return RULES::TABLE[start][n];
        build_laps(start, n, laps);
        return laps;
    }

    // Out of line, as it is rare: inline, it would take registers the loops around it need.
    [[gnu::noinline, gnu::cold]] static void build_laps(int start, unsigned n, sow_step &laps) {
        laps = lap_step_of<RULES>(start, n);
    }

    // Whether the move of step, played from slot, takes stones or gives another turn.
    [[gnu::always_inline]] static bool is_forcing(const search_position &slot,
                                                  const sow_step &step) {
        const int pit = step.chain;
        if (RULES::EXTRA_TURNS && step.last >= SEARCH_STORE_BYTE)
            return true;
        if (!RULES::CAPTURES_CHAIN)
            return pit >= 0 && static_cast<uint8_t>(slot.counts[pit]) == step.capture_from &&
                   static_cast<uint8_t>(slot.counts[PIT_BYTES - 1 - pit]) + step.facing_gain != 0;
        return pit >= 0 && static_cast<unsigned>(static_cast<uint8_t>(slot.counts[pit]) -
                                                 step.capture_from) < RULES::CAPTURE_SPAN;
    }

    // Far from the leaves, where nodes are few: the moves by the value they leave as they stand,
    // an extra turn counted as a stone more and the killer first among equals. Returns the
    // number of moves.
    [[gnu::always_inline]] static int order_by_value(const search_position &slot, int side,
                                                     int killer, move_laps &laps,
                                                     move_order &moves) {
        const int first = SEARCH_ROW_PITS * side;
        // Four points a stone, so that the bonuses below only break ties.
        constexpr int32_t STONE = 4;
        constexpr int32_t EXTRA_TURN = STONE + 1;
        constexpr int32_t KILLER = STONE - 1;
        std::array<int32_t, SEARCH_ROW_PITS> keys;
        int count = 0;
        for (int k = 0; k < SEARCH_ROW_PITS; ++k) {
            if (slot.counts[first + k] == 0)
                continue;
            const sow_step &step = step_of(slot, first + k, laps[k]);
            int32_t key = STONE * evaluate_pending<RULES>(slot, step, side);
            if (RULES::EXTRA_TURNS && step.last >= SEARCH_STORE_BYTE)
                key += EXTRA_TURN;
            if (k == killer)
                key += KILLER;
            // Stable: equal keys keep the order listed.
            int i = count++;
            for (; i > 0 && keys[i - 1] < key; --i) {
                keys[i] = keys[i - 1];
                moves[i] = moves[i - 1];
            }
            keys[i] = key;
            moves[i] = {&step, k};
        }
        return count;
    }

    // Nearer the leaves, cheaper, in two passes: first the moves that take stones or give
    // another turn, the killer first and the rest in the order listed, each found only when its
    // turn comes, as most nodes here are cut off by their first move or two. take(step, k)
    // searches one and says whether it cut the search off; the others are left in quiet, as bits
    // of their row indices. Returns whether a move cut the search off.
    template <typename TAKE>
    [[gnu::always_inline]] static bool take_forcing_moves(const search_position &slot, int side,
                                                          int killer, sow_step &laps,
                                                          unsigned &quiet, TAKE take) {
        const int first = SEARCH_ROW_PITS * side;
        const auto forcing_cuts_off = [&](int k) {
            const sow_step &step = step_of(slot, first + k, laps);
            if (!is_forcing(slot, step)) {
                quiet |= 1u << k;
                return false;
            }
            return take(step, k);
        };
        if (killer >= 0 && slot.counts[first + killer] != 0 && forcing_cuts_off(killer))
            return true;
        for (int k = 0; k < SEARCH_ROW_PITS; ++k)
            if (k != killer && slot.counts[first + k] != 0 && forcing_cuts_off(k))
                return true;
        return false;
    }

    // Then the moves left in quiet, the killer first and the rest in the order listed.
    template <typename TAKE>
    [[gnu::always_inline]] static void take_quiet_moves(const search_position &slot, int side,
                                                        int killer, sow_step &laps, unsigned quiet,
                                                        TAKE take) {
        const int first = SEARCH_ROW_PITS * side;
        const auto quiet_cuts_off = [&](int k) { return take(step_of(slot, first + k, laps), k); };
        if (killer >= 0 && (quiet >> killer & 1) != 0 && quiet_cuts_off(killer))
            return;
        for (int k = 0; k < SEARCH_ROW_PITS; ++k)
            if (k != killer && (quiet >> k & 1) != 0 && quiet_cuts_off(k))
                return;
    }
};

} // namespace search_detail
