// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_folder.h"
#include "game/config_file.h"
#include "game/game_state.h"

// Whatever the file holds, the settings that later steps depend on stay where they can be used.
// The same text followed by a sparse 20 GB is not read at all and leaves the defaults.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    enter_fuzz_folder();
    return 0;
}

static void set_defaults() {
    game_state = {};
    game_state.cpu_clock = 200;
    game_state.init_stones = 4;
    game_state.level = 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    write_whole_file("./mancala.cfg", data, size);
    add_sparse_tail("./mancala.cfg", FUZZ_SPARSE_TAIL_BYTES);
    set_defaults();
    load_config();
    if (game_state.cpu_clock != 200 || game_state.game_mode != 0 || game_state.game_rules != 0 ||
        game_state.level != 1 || game_state.init_stones != 4)
        std::abort();

    write_whole_file("./mancala.cfg", data, size);
    set_defaults();
    load_config();
    // The menu's levels: a deeper one would keep the first computer turn busy for hours.
    if (game_state.level < 1 || game_state.level > 10)
        std::abort();
    if (game_state.init_stones < 0 || game_state.init_stones > 10)
        std::abort();
    if (game_state.game_mode < 0 || game_state.game_mode > 2)
        std::abort();
    new_game();
    return 0;
}
