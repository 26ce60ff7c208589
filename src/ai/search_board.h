#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ai/negamax.h"

// Bytes 0..5 hold South's row and 6..11 North's, each in search order: row index k of side s is
// byte 6 * s + k, pit 5 - k for South and pit 11 - k for North. Sowing runs from row index k
// towards index 0, then on to index 5 of the other row. Bytes 12 and 13 hold what South and
// North have banked since the root.
struct search_position {
    std::array<int8_t, 14> counts;
};

constexpr int SEARCH_ROW_PITS = 6;
constexpr int SEARCH_STORE_BYTE = 12; // plus the side
constexpr int SEARCH_DEPTH_SLOTS = 21;
constexpr int SEARCH_MAX_DEPTH = SEARCH_DEPTH_SLOTS - 1;

// The row index 0..5 of the pit to play in the mover's row.
using move_record = int;

struct move_list {
    std::array<move_record, SEARCH_ROW_PITS> records;
    std::array<move_handle, SEARCH_ROW_PITS> handles; // handle j points at record j
};

extern std::array<search_position, SEARCH_DEPTH_SLOTS> position_stack;
extern int stack_top; // the current slot of every callback; 0 holds the root
extern std::array<move_list, SEARCH_DEPTH_SLOTS> move_lists;
// Calls of push_position since start-up, modulo the machine word: the size of a search is the
// difference of two readings. For the bench signature.
extern size_t search_node_count;

constexpr int search_byte(int side, int row_index) {
    return SEARCH_ROW_PITS * side + row_index;
}

// Points the handles at their records, copies the board of game_state into slot 0 with both
// store bytes 0, and makes slot 0 current.
void prepare_search();

// The six callbacks of the engine, all on slot stack_top.
void push_position();
void pop_position();
const move_handle *generate_moves(int side, int *count);
int search_awari_move(int side, move_handle move);
int search_mancala_move(int side, move_handle move);
void unmake_move(int side, move_handle move);
int32_t evaluate(int side);
