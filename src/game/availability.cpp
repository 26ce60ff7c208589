// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "game/availability.h"

#include "game/game_state.h"

int row_stones(int side) {
    const int first = side == SOUTH ? 0 : ROW_PITS;
    int stones = 0;
    for (int pit = first; pit < first + ROW_PITS; ++pit)
        stones += game_state.pits[pit];
    return stones;
}

bool pit_is_playable(int side, int pit) {
    if (!own_row(side, pit))
        return false;
    const int32_t stones = game_state.pits[pit];
    if (stones <= 0)
        return false;
    // With the opponent's row empty, the move must reach it: from South's pit 4, one stone lands
    // on 5 and is refused, two land on 6 and are allowed.
    const int opponent = other_side(side);
    if (row_stones(opponent) > 0)
        return true;
    // Deliberately the plain landing pit under both rule sets: no skipped pit, no store
    // (docs/quirks.md).
    return own_row(opponent, (pit + stones) % PIT_COUNT);
}

static bool has_playable_pit(int side) {
    for (int column = 0; column < ROW_PITS; ++column)
        if (pit_is_playable(side, pit_under_cursor(side, column)))
            return true;
    return false;
}

// The only end of a game: no move limit and no rule on repeated positions (docs/quirks.md).
int no_move_available() {
    if (game_state.game_over != GAME_IN_PLAY)
        return 1;
    return has_playable_pit(game_state.side_to_move) ? 0 : 1;
}
