// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ai/negamax.h"
#include "game/game_state.h"

// Bytes 0..5 hold South's row and 6..11 North's, each in search order: row index k of side s is
// byte 6 * s + k, pit 5 - k for South and pit 11 - k for North. Sowing runs from row index k
// towards index 0, then on to index 5 of the other row. Bytes 12 and 13 hold what South and
// North have banked since the root. Two more bytes make the slot 16 aligned bytes, read and
// written as whole machine words; they hold the stones in each row (South's, then North's),
// kept by prepare_search and the moves, so that the evaluation needs no sum.
struct alignas(16) search_position {
    std::array<int8_t, 14> counts;
    std::array<uint8_t, 2> row_stones;
};

constexpr int SEARCH_ROW_PITS = 6;
constexpr int SEARCH_STORE_BYTE = 12; // plus the side
constexpr int SEARCH_DEPTH_SLOTS = 21;
constexpr int SEARCH_MAX_DEPTH = SEARCH_DEPTH_SLOTS - 1;
// The sowing adds whole words, which is right only while every count of a slot stays within
// 0..255: the board copied into the search holds at most this many stones (the settings give
// at most 96, the configuration file at most 120). Every byte is then read unsigned, the store
// bytes too, as they hold gains since the root.
constexpr int SEARCH_MAX_STONES = 255;

// The rules on the search board come in two forms under the same names (search_slots.h,
// search_moves.h, search_evaluation.h, reference/search_listing.h): plain::, which plays each
// move on the whole slot at once and is the reference, behind the six callbacks of
// reference/exhaustive_search.h; and lazy::, which keeps a move pending as the slot below plus a
// sowing step and values leaves from that, for the exhaustive engine's own sets and the pruned
// search (pruned_search.h), the one the game plays. The tests hold the lazy form to the plain one.
// Both are written over a rules type, search_rules (search_slots.h), made from the record of a
// rule set (game/rule_sets.h).
//
// What every search keeps, checked by assert in debug builds: stack_top, and every slot
// written, within 0..SEARCH_MAX_DEPTH; only the slot on top pending; a value found from a
// pending step equal to the value of its slot written out; each row's stone count beside it in
// the slot, and the stones on the board and banked since the root no more than
// SEARCH_MAX_STONES.

// The row index 0..5 of the pit to play in the mover's row.
using move_record = int8_t;

// The cursor column of the pit that a move of side plays: the row index counts from the pit
// before side's store, the cursor from the left.
inline int column_of_move(int side, move_handle move) {
    const int k = *static_cast<const move_record *>(move);
    return side == NORTH ? k : SEARCH_ROW_PITS - 1 - k;
}

extern std::array<search_position, SEARCH_DEPTH_SLOTS> position_stack;
extern int stack_top; // the current slot of every callback; 0 holds the root
// Moves played by the searches since start-up, modulo the machine word: the difference of two
// readings around a search is its number of nodes. The exhaustive search counts the moves it
// lists, each of which it plays once; the pruned one counts each move as it plays it. For the
// bench signatures.
extern size_t search_node_count;

constexpr int search_byte(int side, int row_index) {
    return SEARCH_ROW_PITS * side + row_index;
}

// A slot as the search keeps it: each row's stone count beside it, and no more stones on the
// board and banked since the root than the root held, which is at most SEARCH_MAX_STONES.
inline bool slot_is_sound(const search_position &slot) {
    int stones = 0;
    for (const int side : {SOUTH, NORTH}) {
        int row = 0;
        for (int k = 0; k < SEARCH_ROW_PITS; ++k)
            row += static_cast<uint8_t>(slot.counts[search_byte(side, k)]);
        if (row != slot.row_stones[side])
            return false;
        stones += row + static_cast<uint8_t>(slot.counts[SEARCH_STORE_BYTE + side]);
    }
    return stones <= SEARCH_MAX_STONES;
}

// Copies the board of game_state into slot 0 with both store bytes 0, and makes slot 0 current.
// Returns 0, and copies nothing, for a board the search cannot hold: a negative count or more
// than SEARCH_MAX_STONES stones.
int prepare_search();
