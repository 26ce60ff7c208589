// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "ai/search_board.h"

#include <algorithm>
#include <cassert>

#include "ai/search_evaluation.h"
#include "ai/search_listing.h"
#include "game/game_state.h"

std::array<search_position, SEARCH_DEPTH_SLOTS> position_stack;
int stack_top = 0;
std::array<move_list, SEARCH_DEPTH_SLOTS> move_lists;
size_t search_node_count = 0;

namespace search_detail {

const sow_step *pending_step = nullptr;
sow_step lap_step;

} // namespace search_detail

using namespace search_detail;

namespace {

// The engine's own sets: the lazy form, inlined into it.
constexpr search_callbacks AWARI_CALLBACKS = {lazy::push_slot,         pop_slot,
                                              lazy::list_moves<false>, lazy::play_move<false>,
                                              unmake_nothing,          lazy::evaluate<false>};
constexpr search_callbacks MANCALA_CALLBACKS = {lazy::push_slot,        pop_slot,
                                                lazy::list_moves<true>, lazy::play_move<true>,
                                                unmake_nothing,         lazy::evaluate<true>};

} // namespace

int prepare_search() {
    for (move_list &list : move_lists)
        for (int j = 0; j < SEARCH_ROW_PITS; ++j)
            list.handles[j] = &list.records[j];
    stack_top = 0;
    int stones = 0;
    for (const int32_t pit : game_state.pits) {
        if (pit < 0 || pit > SEARCH_MAX_STONES)
            return 0;
        stones += pit;
    }
    if (stones > SEARCH_MAX_STONES)
        return 0;
    search_position &root = position_stack[0];
    root = {};
    for (int k = 0; k < SEARCH_ROW_PITS; ++k) {
        root.counts[search_byte(SOUTH, k)] = static_cast<int8_t>(game_state.pits[5 - k]);
        root.counts[search_byte(NORTH, k)] = static_cast<int8_t>(game_state.pits[11 - k]);
        root.row_stones[SOUTH] =
            static_cast<uint8_t>(root.row_stones[SOUTH] + game_state.pits[5 - k]);
        root.row_stones[NORTH] =
            static_cast<uint8_t>(root.row_stones[NORTH] + game_state.pits[11 - k]);
    }
    assert(slot_is_sound(root));
    return 1;
}

move_handle search_board_best_move(int32_t rules, int side, int depth, tie_break_fn break_tie) {
    static_assert(SEARCH_DEPTH_SLOTS == SEARCH_MAX_DEPTH + 1, "a slot for the root and each ply");
    // Every ply pushes one slot: this is the one check that keeps the deepest inside the stack.
    const int room = SEARCH_MAX_DEPTH - stack_top;
    if (room < 1)
        return nullptr;
    depth = std::clamp(depth, 1, room);
    pending_step = nullptr;
    return rules != RULES_AWARI ? search_best_move_with<MANCALA_CALLBACKS>(side, depth, break_tie)
                                : search_best_move_with<AWARI_CALLBACKS>(side, depth, break_tie);
}

int32_t search_board_node(int32_t rules, int side, move_handle move, int depth) {
    const int room = SEARCH_MAX_DEPTH - stack_top;
    if (room < 1)
        return VALUE_FLOOR;
    depth = std::clamp(depth, 0, room - 1);
    // The move may come from move_lists or elsewhere: the engine's set plays its own record.
    const int k = *static_cast<const move_record *>(move);
    if (k < 0 || k >= SEARCH_ROW_PITS)
        return VALUE_FLOOR;
    pending_step = nullptr;
    return rules != RULES_AWARI
               ? search_node_with<MANCALA_CALLBACKS>(side, &SEARCH_MOVES<true>[side][k], depth)
               : search_node_with<AWARI_CALLBACKS>(side, &SEARCH_MOVES<false>[side][k], depth);
}

void push_position() {
    plain::push_slot();
}

void pop_position() {
    pop_slot();
}

const move_handle *generate_moves(int side, int *count) {
    return plain::list_moves(side, count);
}

int search_awari_move(int side, move_handle move) {
    return plain::play_move<false>(side, move);
}

int search_mancala_move(int side, move_handle move) {
    return plain::play_move<true>(side, move);
}

void unmake_move(int side, move_handle move) {
    unmake_nothing(side, move);
}

int32_t evaluate(int side) {
    return plain::evaluate(side);
}
