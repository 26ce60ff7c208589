// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "ai/reference/exhaustive_search.h"

#include <algorithm>

#include "ai/reference/search_listing.h"
#include "ai/search_evaluation.h"
#include "game/game_state.h"

std::array<move_list, SEARCH_DEPTH_SLOTS> move_lists;

// The lists never move, so their handles are pointed once.
[[maybe_unused]] static const bool HANDLES_POINTED = [] {
    for (move_list &list : move_lists)
        for (int j = 0; j < SEARCH_ROW_PITS; ++j)
            list.handles[j] = &list.records[j];
    return true;
}();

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
