// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "ai/search_board.h"

#include <cassert>

#include "game/game_state.h"

// Holds the stack of slots that the searches play on, and turns the live board into its root slot
// before a search.
std::array<search_position, SEARCH_DEPTH_SLOTS> position_stack;
int stack_top = 0;
size_t search_node_count = 0;

int prepare_search() {
    stack_top = 0;
    int stones = 0;
    for (const int32_t pit : game_state.pits) {
        // Tested before adding, so the sum stays within 12 * 255 and cannot overflow.
        if (pit < 0 || pit > SEARCH_MAX_STONES)
            return 0;
        stones += pit;
    }
    if (stones > SEARCH_MAX_STONES)
        return 0;
    search_position &root = position_stack[0];
    // Zeroes the row counts too, which the loop below builds up by adding.
    root = {};
    for (int k = 0; k < SEARCH_ROW_PITS; ++k) {
        // A count of 200 is kept as -56 and reads back as 200 when taken unsigned.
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
