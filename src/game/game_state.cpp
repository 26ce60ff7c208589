#include "game/game_state.h"

game_record game_state{};
int redraw_requested = 1;

int new_game() {
    game_state.pits.fill(game_state.init_stones);
    game_state.cursor = {0, 0};
    game_state.stores = {0, 0};
    game_state.game_over = GAME_IN_PLAY;
    game_state.side_to_move = SOUTH;
    game_state.cpu_side = NORTH;
    return 0;
}

void resign_game() {
    if (game_state.game_over == GAME_IN_PLAY)
        game_state.game_over = GAME_RESIGNED;
}
