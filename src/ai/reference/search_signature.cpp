// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "ai/reference/search_signature.h"

#include "ai/pruned_search.h"
#include "ai/reference/exhaustive_search.h"
#include "ai/search_board.h"

// Runs a given search over six fixed boards at levels 1 to 8, 48 searches in all, and returns how
// far the shared node counter moved. Each run fills game_state, copies it to the search board and
// then searches, in that order.
const std::array<bench_position, 6> BENCH_POSITIONS = {{
    {"awari_opening", RULES_AWARI, SOUTH, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {"mancala_opening", RULES_MANCALA, SOUTH, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {"awari_south_midgame", RULES_AWARI, SOUTH, {4, 1, 6, 3, 0, 6, 2, 5, 3, 3, 0, 5}},
    {"awari_north_midgame", RULES_AWARI, NORTH, {3, 4, 6, 3, 6, 3, 4, 5, 1, 1, 1, 2}},
    {"mancala_north_midgame", RULES_MANCALA, NORTH, {6, 3, 1, 1, 0, 5, 1, 6, 0, 6, 2, 6}},
    {"mancala_south_midgame", RULES_MANCALA, SOUTH, {2, 1, 4, 5, 0, 0, 6, 1, 0, 1, 3, 5}},
}};

void load_bench_position(const bench_position &position, int32_t level) {
    game_state.game_rules = position.rules;
    game_state.side_to_move = position.side;
    game_state.pits = position.pits;
    game_state.stores = {0, 0};
    game_state.game_over = GAME_IN_PLAY;
    game_state.level = level;
}

static uint64_t signature_of(move_handle (*search)(int32_t rules, int side, int depth,
                                                   tie_break_fn break_tie)) {
    // The counter is never reset here, so nodes of earlier searches must be subtracted.
    const size_t before = search_node_count;
    for (const bench_position &position : BENCH_POSITIONS) {
        for (int32_t level = 1; level <= SIGNATURE_LEVEL; ++level) {
            // Loaded again for each level, so that every search starts from the same board
            // whatever the one before left behind.
            load_bench_position(position, level);
            // The result can be ignored: the fullest board in the list holds 48 stones, well under
            // SEARCH_MAX_STONES.
            prepare_search();
            search(position.rules, position.side, level, draw_tie_break);
        }
    }
    return search_node_count - before;
}

uint64_t search_signature() {
    return signature_of(search_board_best_move);
}

uint64_t pruned_search_signature() {
    return signature_of(search_board_pruned_move);
}
