#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ai/cpu_turn.h"
#include "game/availability.h"
#include "game/game_end.h"
#include "game/game_state.h"
#include "platform/pause.h"

static void no_pause(uint32_t) {}

static int stones_in_play() {
    int total = game_state.stores[SOUTH] + game_state.stores[NORTH];
    for (int32_t pit : game_state.pits) {
        if (pit < 0)
            std::abort();
        total += pit;
    }
    return total;
}

// An arbitrary board within the game's limits (at most 10 stones a pit), either rule set, either
// side to move: the computer and a human take turns until the game ends or the input runs out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 15)
        return 0;
    set_pause_hook(no_pause);
    game_state = {};
    for (int pit = 0; pit < PIT_COUNT; ++pit)
        game_state.pits[pit] = data[pit] % 11;
    game_state.game_rules = data[12] & 1;
    game_state.side_to_move = (data[12] >> 1) & 1;
    game_state.cpu_side = (data[12] >> 2) & 1;
    game_state.level = 1 + data[13] % 4;
    game_state.game_mode = MODE_HUMAN_CPU;
    game_state.stores = {data[14] % 8, (data[14] >> 3) % 8};
    const int total = stones_in_play();

    for (size_t i = 15; i < size; ++i) {
        if (no_move_available())
            break;
        if (data[i] & 0x80) {
            const int side = game_state.side_to_move;
            const int column = choose_cpu_move();
            if (column < 0 || column > 5 || game_state.pits[pit_under_cursor(side, column)] <= 0)
                std::abort();
            if (!cpu_turn())
                std::abort(); // a playable pit exists, so the computer must move
        } else {
            game_state.cursor[game_state.side_to_move] = data[i] % 6;
            play_selected_pit();
        }
        if (stones_in_play() != total)
            std::abort();
    }
    if (game_state.game_over == GAME_IN_PLAY && no_move_available()) {
        final_count();
        // One row is empty at the end, so the final count banks every stone exactly once.
        if (game_state.stores[SOUTH] + game_state.stores[NORTH] != total)
            std::abort();
    }
    return 0;
}
