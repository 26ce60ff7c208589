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

// The engine's own set for each rule set: the lazy form, inlined into it.
template <typename RULES>
constexpr search_callbacks LAZY_CALLBACKS = {lazy::push_slot,         pop_slot,
                                             lazy::list_moves<RULES>, lazy::play_move<RULES>,
                                             unmake_nothing,          lazy::evaluate<RULES>};

} // namespace

move_handle search_board_best_move(int32_t rules, int side, int depth, tie_break_fn break_tie) {
    static_assert(SEARCH_DEPTH_SLOTS == SEARCH_MAX_DEPTH + 1, "a slot for the root and each ply");
    // Every ply pushes one slot: this is the one check that keeps the deepest inside the stack.
    const int room = SEARCH_MAX_DEPTH - stack_top;
    if (room < 1)
        return nullptr;
    depth = std::clamp(depth, 1, room);
    pending_step = nullptr;
    return with_search_rules(rules, [&](auto searched) {
        using RULES = decltype(searched);
        return search_best_move_with<LAZY_CALLBACKS<RULES>>(side, depth, break_tie);
    });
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
    return with_search_rules(rules, [&](auto searched) {
        using RULES = decltype(searched);
        return search_node_with<LAZY_CALLBACKS<RULES>>(side, &SEARCH_MOVES<RULES>[side][k], depth);
    });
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
    return plain::play_move<search_rules<AWARI_RULES>>(side, move);
}

int search_mancala_move(int side, move_handle move) {
    return plain::play_move<search_rules<MANCALA_RULES>>(side, move);
}

make_move_fn search_move_of(int32_t rules) {
    return with_search_rules(rules, [](auto searched) -> make_move_fn {
        using RULES = decltype(searched);
        return [](int side, move_handle move) { return plain::play_move<RULES>(side, move); };
    });
}

void unmake_move(int side, move_handle move) {
    unmake_nothing(side, move);
}

int32_t evaluate(int side) {
    return plain::evaluate(side);
}
