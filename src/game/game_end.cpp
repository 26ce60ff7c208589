#include "game/game_end.h"

#include "game/game_state.h"
#include "game/game_view.h"

void final_count() {}

void finish_game() {
    draw_game_view();
    if (game_state.game_over != GAME_FINISHED) {
        redraw_requested = 1;
        game_state.game_over = GAME_FINISHED;
    }
}
