// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "game/selected_pit.h"

#include "game/availability.h"
#include "game/awari_move.h"
#include "game/game_state.h"
#include "game/mancala_move.h"

// Hands the turn to the move function of the rule set in force, once a move is known to exist; any
// game_rules value but Awari's plays Mancala.
int play_selected_pit() {
    if (no_move_available())
        return 0;
    return game_state.game_rules != RULES_AWARI ? mancala_move() : awari_move();
}
