// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "ai/negamax.h"

// Exhaustive negamax to depth plies (the root's own move included). Returns the chosen move of
// side, or null when side has no move. A depth below 1 is refused: null, and no callback is called.
// The callbacks stay installed until the next call.
move_handle search_best_move(push_position_fn push_position, pop_position_fn pop_position,
                             generate_moves_fn generate_moves, make_move_fn make_move,
                             unmake_move_fn unmake_move, evaluate_fn evaluate, int side, int depth);

// Plays move for side with the installed callbacks and returns the value for side of the result,
// searched depth further plies.
int32_t search_node(int side, move_handle move, int depth);
