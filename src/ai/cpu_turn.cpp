#include "ai/cpu_turn.h"

#include <algorithm>

#include "ai/negamax.h"
#include "ai/search_board.h"
#include "game/game_state.h"

int cpu_turn() {
    return 0;
}

int choose_cpu_move() {
    prepare_search();
    const int side = game_state.side_to_move;
    // A hand-written configuration file may hold any level; the stack has room for 20 plies.
    const int depth = std::clamp<int32_t>(game_state.level, 1, SEARCH_MAX_DEPTH);
    const move_handle chosen =
        search_best_move(push_position, pop_position, generate_moves,
                         game_state.game_rules != 0 ? search_mancala_move : search_awari_move,
                         unmake_move, evaluate, side, depth);
    if (chosen == nullptr)
        return game_state.cursor[side];
    const int k = *static_cast<const move_record *>(chosen);
    return side == NORTH ? k : SEARCH_ROW_PITS - 1 - k;
}
