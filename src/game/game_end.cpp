// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "game/game_end.h"

#include "game/availability.h"
#include "game/game_state.h"
#include "game/game_view.h"

void final_count() {
    const int south = row_stones(SOUTH);
    const int north = row_stones(NORTH);
    // Deliberate: the stones of the one non-empty row go to the side whose row is empty
    // (docs/quirks.md).
    if (north == 0) {
        game_state.stores[NORTH] += south;
    } else if (south == 0) {
        game_state.stores[SOUTH] += north;
    } else {
        game_state.stores[SOUTH] += south;
        game_state.stores[NORTH] += north;
    }
}

void finish_game() {
    // Runs on every pass once the game is over; only the first one counts.
    const bool counted = game_state.game_over == GAME_FINISHED;
    if (!counted)
        final_count();
    draw_game_view();
    if (!counted) {
        redraw_requested = 1;
        game_state.game_over = GAME_FINISHED;
    }
}
