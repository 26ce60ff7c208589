// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "ai/negamax.h"

// The game's search of the current slot (search_board.h) for side, to depth plies held within
// 1..the plies left above that slot: the same choice as the exhaustive search of the reference
// library, with the same tie-breaks drawn at the same root moves, on every position and depth,
// from an alpha-beta search whose values are exact wherever the root compares them. The slots
// above the current one are its scratch. Any non-zero rules plays Mancala.
move_handle search_board_pruned_move(int32_t rules, int side, int depth,
                                     tie_break_fn break_tie = draw_tie_break);
