// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <vector>

#include "ai/pruned_search.h"
#include "ai/reference/exhaustive_search.h"
#include "ai/search_board.h"
#include "game/game_state.h"

// A search's choice for the side to move of game_state at its level, made as choose_cpu_move
// makes it, with the root moves at which it drew a tie-break and the moves it played.
struct root_choice {
    int column;
    std::vector<int> tie_breaks; // indices in the order the root lists its moves
    uint64_t nodes;
};

inline std::vector<int> drawn_tie_breaks;

inline int record_tie_break(int root_index) {
    drawn_tie_breaks.push_back(root_index);
    return draw_tie_break(root_index);
}

using board_search_fn = move_handle (*)(int32_t rules, int side, int depth, tie_break_fn);

inline root_choice choose_with(board_search_fn search) {
    drawn_tie_breaks.clear();
    const int side = game_state.side_to_move;
    if (!prepare_search())
        return {-1, {}, 0};
    const size_t before = search_node_count;
    const move_handle chosen =
        search(game_state.game_rules, side, game_state.level, record_tie_break);
    const uint64_t nodes = search_node_count - before;
    if (chosen == nullptr)
        return {-1, drawn_tie_breaks, nodes};
    return {column_of_move(side, chosen), drawn_tie_breaks, nodes};
}

// The exhaustive search, the reference that the game's pruned one is held to.
inline root_choice choose_exhaustively() {
    return choose_with(search_board_best_move);
}

inline root_choice choose_pruned() {
    return choose_with(search_board_pruned_move);
}
