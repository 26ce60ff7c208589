#include "ai/cpu_turn.h"

#include <algorithm>

#include "ai/negamax.h"
#include "ai/search_board.h"
#include "game/availability.h"
#include "game/game_state.h"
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
        // The search lists every non-empty pit, so the live rules may refuse its choice.
        column = (column + 1) % ROW_PITS;
    }
    return 0;
}

int choose_cpu_move() {
    prepare_search();
    const int side = game_state.side_to_move;
    // A hand-written configuration file may hold any level; the stack has room for 20 plies.
    const int depth = std::clamp<int32_t>(game_state.level, 1, SEARCH_MAX_DEPTH);
    const move_handle chosen = search_best_move(
        push_position, pop_position, generate_moves,
        game_state.game_rules != RULES_AWARI ? search_mancala_move : search_awari_move, unmake_move,
        evaluate, side, depth);
    if (chosen == nullptr)
        return game_state.cursor[side];
    const int k = *static_cast<const move_record *>(chosen);
    return side == NORTH ? k : SEARCH_ROW_PITS - 1 - k;
}
