// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "game/mancala_move.h"

#include "game/availability.h"
#include "game/game_state.h"
#include "game/game_view.h"
#include "game/rule_sets.h"

int mancala_move() {
    game_record &g = game_state;
    const int side = g.side_to_move;
    const int pit = pit_under_cursor(side, g.cursor[side]);
    if (!pit_is_playable(side, pit))
        return 0;

    // The mover's store lies just before this pit; the opponent's store is not on the way.
    const int after_store = side == SOUTH ? ROW_PITS : 0;
    int32_t stones = g.pits[pit];
    g.pits[pit] = 0;
    int last = pit;
    for (;;) {
        last = (last + 1) % PIT_COUNT;
        if (last == after_store) {
            ++g.stores[side];
            if (--stones == 0)
                return 1; // extra turn; the caller's redraw shows this stone
        }
        ++g.pits[last];
        show_move_step();
        if (--stones == 0)
            break;
    }

    const int facing = opposite_pit(last);
    if (own_row(side, last) && in_capture_range(MANCALA_RULES, g.pits[last]) &&
        g.pits[facing] > 0) {
        g.stores[side] += g.pits[last];
        g.pits[last] = 0;
        show_move_step();
        g.stores[side] += g.pits[facing];
        g.pits[facing] = 0;
        show_move_step();
    }

    g.side_to_move = other_side(side);
    return 1;
}
