// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "ai/negamax.h"
#include "ai/search_board.h"

// The exhaustive search on the search board, the reference the game's pruned search is held to,
// and the six callbacks of the installed engine over the plain form of the rules. The game does
// not link any of it.

// The engine on these callbacks, inlined, for the rules given (any non-zero value plays
// Mancala): the search of the current slot for side. The depth is held within 1..the plies
// left above the current slot here, once, which is what keeps push_position inside the stack.
// Inlined, a move's slot is written out only when its moves are listed: a leaf is valued from
// the slot below and the sowing, so after a search the slots above the current one hold no
// particular position. The moves it lists point at records of their own, not at move_lists.
move_handle search_board_best_move(int32_t rules, int side, int depth,
                                   tie_break_fn break_tie = draw_tie_break);
// The value for side of playing move from the current slot, searched depth further plies (held
// the same way), as the search above values its root moves.
int32_t search_board_node(int32_t rules, int side, move_handle move, int depth);

// The six callbacks of the engine, all on slot stack_top.
void push_position();
void pop_position();
const move_handle *generate_moves(int side, int *count);
int search_awari_move(int side, move_handle move);
int search_mancala_move(int side, move_handle move);
// The make_move of the six for the rules given (any non-zero value plays Mancala): the move of
// search_awari_move or of search_mancala_move.
make_move_fn search_move_of(int32_t rules);
void unmake_move(int side, move_handle move);
int32_t evaluate(int side);
