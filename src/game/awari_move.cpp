// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "game/awari_move.h"

#include "game/availability.h"
#include "game/game_state.h"
#include "game/game_view.h"
#include "game/rule_sets.h"

int awari_move() {
    game_record &g = game_state;
    const int side = g.side_to_move;
    const int pit = pit_under_cursor(side, g.cursor[side]);
    if (!pit_is_playable(side, pit))
        return 0;

    int32_t stones = g.pits[pit];
    g.pits[pit] = 0;
    int last = pit;
    for (; stones > 0; --stones) {
        last = (last + 1) % PIT_COUNT;
        if (last == pit) // a lap leaves the emptied pit empty
            last = (last + 1) % PIT_COUNT;
        ++g.pits[last];
        show_move_step();
    }

    // Walks back against the sowing and never leaves the opponent's row.
    const int opponent = other_side(side);
    for (int i = last; own_row(opponent, i) && in_capture_range(AWARI_RULES, g.pits[i]); --i) {
        g.stores[side] += g.pits[i];
        g.pits[i] = 0;
        show_move_step();
    }

    g.side_to_move = opponent;
    return 1;
}
