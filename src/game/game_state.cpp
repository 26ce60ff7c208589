// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "game/game_state.h"

// Holds the one game record shared by the rules, settings and screens, with the functions that
// start, resign and query a game.
game_record game_state{};
int redraw_requested = 1;

int new_game() {
    // The count is read from init_stones, so the settings must already be in place: 4 puts 48
    // stones on the board, a still zeroed record none.
    game_state.pits.fill(game_state.init_stones);
    game_state.cursor = {0, 0};
    game_state.stores = {0, 0};
    game_state.game_over = GAME_IN_PLAY;
    game_state.side_to_move = SOUTH;
    game_state.cpu_side = NORTH;
    return 0;
}

void resign_game() {
    // A finished game keeps GAME_FINISHED; overwriting it would make finish_game count the
    // remaining stones again.
    if (game_state.game_over == GAME_IN_PLAY)
        game_state.game_over = GAME_RESIGNED;
}

bool computer_to_move() {
    if (game_state.game_over != GAME_IN_PLAY)
        return false;
    return game_state.game_mode == MODE_CPU_CPU || (game_state.game_mode == MODE_HUMAN_CPU &&
                                                    game_state.cpu_side == game_state.side_to_move);
}

const char *game_mode_name(int32_t mode) {
    if (mode == MODE_HUMAN_CPU)
        return "Human vs CPU";
    if (mode == MODE_HUMAN_HUMAN)
        return "Human vs Human";
    return "CPU vs CPU";
}

const char *game_rules_name(int32_t rules) {
    return rules == RULES_AWARI ? "Awari" : "Mancala";
}
