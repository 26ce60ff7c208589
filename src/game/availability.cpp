#include "game/availability.h"

#include "game/game_state.h"

bool pit_is_playable(int side, int pit) {
    (void)side;
    return game_state.pits[pit] > 0;
}

int no_move_available() { return game_state.game_over != GAME_IN_PLAY; }

int play_selected_pit() { return 0; }
