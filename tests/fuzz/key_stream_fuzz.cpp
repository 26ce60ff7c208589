// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/main_loop.h"
#include "fuzz_folder.h"
#include "game/game_state.h"
#include "gfx/pictures.h"
#include "key_feed.h"
#include "support/board_helpers.h"
#include "support/test_pictures.h"
#include "ui/help_text.h"
#include "ui/settings_menu.h"

// Random key streams through the whole game as a player meets it: the splash, the menu first,
// the board, the help viewer and the prompt before Exit, in every mode and both rule sets.
// Between readings the board must hold every stone it started with and every setting must stay
// where the screens can show it.

// Off during the splash, which comes before the settings are read.
static bool settings_read = false;

static void check_game() {
    if (!settings_read)
        return;
    const game_record &g = game_state;
    // The final count banks what is left on the board and leaves it shown in the pits.
    const int counted =
        g.game_over == GAME_FINISHED ? g.stores[SOUTH] + g.stores[NORTH] : stones_in_play();
    if (!no_pit_below_zero() || counted != PIT_COUNT * g.init_stones)
        std::abort();
    if (g.level < 1 || g.level > 10 || g.init_stones < 4 || g.init_stones > 8)
        std::abort();
    if (g.side_to_move < 0 || g.side_to_move > 1 || g.screenshot_index < 0 ||
        g.screenshot_index > 9)
        std::abort();
    for (int32_t column : g.cursor)
        if (column < 0 || column > 5)
            std::abort();
    if (menu_selection < 0 || menu_selection >= MENU_ITEM_COUNT)
        std::abort();
    if (help_top < 0 || (help_top > 0 && help_top >= help_line_count))
        std::abort();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    enter_fuzz_folder();
    write_plain_pictures(".");
    std::string help;
    for (int i = 0; i < 60; ++i)
        help += "line " + std::to_string(i) + " \xC3\xA9" + std::string(i, '-') + "\n";
    write_whole_file("./help.txt", reinterpret_cast<const uint8_t *>(help.data()), help.size());
    std::filesystem::create_directory("scr");
    open_fed_display(check_game);
    return 0;
}

// The first two bytes are the saved settings the run starts from; the rest are the keys.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    char settings[160];
    const int length =
        std::snprintf(settings, sizeof settings,
                      "mancala_game_mode=%d\nmancala_game_rules=%d\n"
                      "mancala_init_stones=%d\nmancala_level=%d\n",
                      data[0] % 3, (data[0] >> 2) & 1, 4 + (data[0] >> 3) % 5, 1 + data[1] % 3);
    write_whole_file("./mancala.cfg", reinterpret_cast<const uint8_t *>(settings),
                     static_cast<size_t>(length));
    std::error_code ignored;
    std::filesystem::remove_all("scr", ignored);
    std::filesystem::create_directory("scr");

    game_state = {};
    redraw_requested = 1;
    menu_selection = MENU_BACK_TO_GAME;
    help_top = 0;
    settings_read = false;
    start_feed(data + 2, size - 2);
    if (setjmp(feed_input_end) == 0) {
        show_splash();
        init_settings();
        settings_read = true;
        main_loop();
    }
    check_game();
    return 0;
}
