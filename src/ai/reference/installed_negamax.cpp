// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "ai/reference/installed_negamax.h"

// The set the pointer form installs: the engine reads it afresh at every call.
static search_callbacks installed;

int32_t search_node(int side, move_handle move, int depth) {
    return search_node_with<installed>(side, move, depth);
}

move_handle search_best_move(push_position_fn push_position, pop_position_fn pop_position,
                             generate_moves_fn generate_moves, make_move_fn make_move,
                             unmake_move_fn unmake_move, evaluate_fn evaluate, int side,
                             int depth) {
    installed = {push_position, pop_position, generate_moves, make_move, unmake_move, evaluate};
    return search_best_move_with<installed>(side, depth);
}
