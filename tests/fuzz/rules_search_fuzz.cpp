// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ai/cpu_turn.h"
#include "ai/reference_search.h"
#include "ai/search_board.h"
#include "game/availability.h"
#include "game/game_end.h"
#include "game/game_state.h"
#include "game/rule_sets.h"
#include "game/selected_pit.h"
#include "platform/glibc_rand.h"
#include "platform/pause.h"
#include "support/board_helpers.h"

static void no_pause(uint32_t) {}

// The deepest level searched for a board of this many stones: every level up to 10 once the
// board has thinned out, but never a tree that would take a fuzzing run (with the sanitizers)
// more than a few hundredths of a second.
static int32_t deepest_level(int stones) {
    if (stones <= 6)
        return 10;
    if (stones <= 12)
        return 7;
    if (stones <= 24)
        return 5;
    return 4;
}

// A pit byte: below 0x80 a count of 0 to 10, as every opening the settings allow; from 0x80 on,
// a heap of up to 127 stones. The whole board stays within the search's bound.
static int32_t pit_from(uint8_t byte, int stones_so_far) {
    const int wanted = byte & 0x80 ? byte & 0x7F : byte % 11;
    return std::min(wanted, SEARCH_MAX_STONES - stones_so_far);
}

// An arbitrary board within the search's bound, either rule set, either side to move: the
// computer, at a level of 1 to 10, and a human take turns until the game ends or the input runs
// out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 15)
        return 0;
    set_pause_hook(no_pause);
    game_state = {};
    int stones = 0;
    for (int pit = 0; pit < PIT_COUNT; ++pit) {
        game_state.pits[pit] = pit_from(data[pit], stones);
        stones += game_state.pits[pit];
    }
    game_state.game_rules = ALL_RULES[data[12] % ALL_RULES.size()];
    game_state.side_to_move = (data[12] >> 1) & 1;
    game_state.cpu_side = (data[12] >> 2) & 1;
    const int32_t asked_level = 1 + data[13] % 10;
    game_state.game_mode = MODE_HUMAN_CPU;
    game_state.stores = {data[14] % 8, (data[14] >> 3) % 8};
    const int total = stones_in_play();

    for (size_t i = 15; i < size; ++i) {
        if (no_move_available())
            break;
        if (data[i] & 0x80) {
            game_state.level = std::min(asked_level, deepest_level(stones_in_pits()));
            const int side = game_state.side_to_move;
            // The game's pruned search against the exhaustive one, from the same state of
            // rand: the same column, the same tie-breaks at the same root moves.
            const unsigned seed = data[i];
            glibc_srand(seed);
            const root_choice exhaustive = choose_with(search_board_best_move);
            const int reference = exhaustive.column;
            // A playable pit exists, so both searches have a move.
            if (reference < 0)
                std::abort();
            const int after = glibc_rand();
            glibc_srand(seed);
            const root_choice pruned = choose_with(search_board_pruned_move);
            if (pruned.tie_breaks != exhaustive.tie_breaks || pruned.column != reference)
                std::abort();
            glibc_srand(seed);
            const int column = choose_cpu_move();
            if (column != reference || glibc_rand() != after)
                std::abort();
            if (column < 0 || column > 5 || game_state.pits[pit_under_cursor(side, column)] <= 0)
                std::abort();
            glibc_srand(seed);
            if (!cpu_turn())
                std::abort(); // a playable pit exists, so the computer must move
        } else {
            game_state.cursor[game_state.side_to_move] = data[i] % 6;
            play_selected_pit();
        }
        if (!no_pit_below_zero() || stones_in_play() != total)
            std::abort();
    }
    if (game_state.game_over == GAME_IN_PLAY && no_move_available()) {
        final_count();
        // One row is empty at the end, so the final count banks every stone exactly once.
        if (game_state.stores[SOUTH] + game_state.stores[NORTH] != total)
            std::abort();
    }
    return 0;
}
