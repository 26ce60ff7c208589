// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// Listing the moves of the search board, in the plain form and the lazy one.

#include "ai/search_moves.h"

struct move_list {
    std::array<move_record, SEARCH_ROW_PITS> records;
    std::array<move_handle, SEARCH_ROW_PITS> handles; // handle j points at record j
};

// One list per slot for the plain listing; every handle points at its record from start-up on.
extern std::array<move_list, SEARCH_DEPTH_SLOTS> move_lists;

namespace search_detail {

namespace plain {

// Every non-empty pit of side, row index 0 first, as records of move_lists.
[[gnu::always_inline]] inline const move_handle *list_moves(int side, int *count) {
    const int top = stack_top;
    const int8_t *const row = position_stack[top].counts.data() + SEARCH_ROW_PITS * side;
    move_list &list = move_lists[top];
    int n = 0;
    for (int k = 0; k < SEARCH_ROW_PITS; ++k) {
        list.records[n] = static_cast<move_record>(k);
        n += row[k] != 0;
    }
    *count = n;
    search_node_count += n;
    return n != 0 ? list.handles.data() : nullptr;
}

} // namespace plain

// Every list of moves there can be, by the set of non-empty pits of the row (bit k for row index
// k), each in the order list_moves gives.
constexpr int ROW_SETS = 1 << SEARCH_ROW_PITS;

struct move_choices {
    std::array<std::array<move_handle, SEARCH_ROW_PITS>, ROW_SETS> handles;
    std::array<uint8_t, ROW_SETS> counts;
};

constexpr move_choices make_move_choices(const side_moves &moves) {
    move_choices choices{};
    for (int set = 0; set < ROW_SETS; ++set) {
        int n = 0;
        for (int k = 0; k < SEARCH_ROW_PITS; ++k)
            if (set & (1 << k))
                choices.handles[set][n++] = &moves[k];
        choices.counts[set] = static_cast<uint8_t>(n);
    }
    return choices;
}

template <typename RULES>
inline constexpr std::array<move_choices, 2> MOVE_CHOICES = {
    make_move_choices(SEARCH_MOVES<RULES>[SOUTH]), make_move_choices(SEARCH_MOVES<RULES>[NORTH])};

namespace lazy {

// The same moves in the same order, from one table by the row's non-empty pits.
template <typename RULES>
[[gnu::always_inline]] inline const move_handle *list_moves(int side, int *count) {
    write_out_pending<RULES>();
    const int8_t *const row = position_stack[stack_top].counts.data() + SEARCH_ROW_PITS * side;
    unsigned set = 0;
    if constexpr (WORD_BYTES == 8 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
        // The row and the two bytes after it as one word: the top bit of each non-empty byte,
        // gathered into the low bits by a multiplication whose partial products never meet.
        constexpr uint64_t LOW_SEVEN = 0x7f7f7f7f7f7f7f7full;
        constexpr uint64_t GATHER =
            1ull << 35 | 1ull << 28 | 1ull << 21 | 1ull << 14 | 1ull << 7 | 1;
        uint64_t word;
        std::memcpy(&word, row, sizeof word);
        const uint64_t full = (((word & LOW_SEVEN) + LOW_SEVEN) | word) & ~LOW_SEVEN;
        set = static_cast<unsigned>(((full >> 7) * GATHER) >> 35) & (ROW_SETS - 1);
    } else {
        std::array<int8_t, SEARCH_ROW_PITS> pits;
        std::memcpy(&pits, row, sizeof pits);
        for (int k = 0; k < SEARCH_ROW_PITS; ++k)
            set |= static_cast<unsigned>(pits[k] != 0) << k;
    }
    const move_choices &choices = MOVE_CHOICES<RULES>[side];
    const int n = choices.counts[set];
    *count = n;
    search_node_count += n;
    return n != 0 ? choices.handles[set].data() : nullptr;
}

} // namespace lazy

} // namespace search_detail
