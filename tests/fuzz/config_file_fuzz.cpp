#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_folder.h"
#include "game/config_file.h"
#include "game/game_state.h"

// Whatever the file holds, the settings that later steps depend on stay where they can be used.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    enter_fuzz_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    write_whole_file("./mancala.cfg", data, size);
    game_state = {};
    game_state.cpu_clock = 200;
    game_state.init_stones = 4;
    game_state.level = 1;
    load_config();
    // The menu's levels: a deeper one would keep the first computer turn busy for hours.
    if (game_state.level < 1 || game_state.level > 10)
        std::abort();
    if (game_state.init_stones < 0 || game_state.init_stones > 10)
        std::abort();
    new_game();
    return 0;
}
