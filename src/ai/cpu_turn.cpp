// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "ai/cpu_turn.h"

#include "ai/negamax.h"
#include "ai/pruned_search.h"
#include "ai/search_board.h"
#include "game/availability.h"
#include "game/game_state.h"
#include "game/selected_pit.h"
#include "platform/pause.h"

int cpu_turn() {
    // The game is over, or the side to move has no playable pit.
    if (no_move_available())
        return 0;
    pause_us(CPU_PAUSE_US);
    const int side = game_state.side_to_move;
    int column = choose_cpu_move();
    for (int attempt = 0; attempt < ROW_PITS; ++attempt) {
        game_state.cursor[side] = column;
        if (play_selected_pit())
            return 1;
        // The search lists every non-empty pit, so the live rules may refuse its choice
        // (docs/quirks.md).
        column = (column + 1) % ROW_PITS;
    }
    return 0;
}

int choose_cpu_move() {
    const int side = game_state.side_to_move;
    // The settings never deal a board the search cannot hold; should one come, the computer
    // plays from its cursor, as when the search finds no move.
    if (!prepare_search())
        return game_state.cursor[side];
    // Loading the settings brings the level within 1..10; the search holds any other within
    // 1..20 all the same, as the record may be set elsewhere.
    const move_handle chosen =
        search_board_pruned_move(game_state.game_rules, side, game_state.level);
    if (chosen == nullptr)
        return game_state.cursor[side];
    return column_of_move(side, chosen);
}
