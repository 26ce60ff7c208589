// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "game/game_view.h"

#include "platform/pause.h"

// Passes drawing requests from the rules to whichever functions are installed, skipping a pointer
// that is null.
void (*game_view_step)() = nullptr;
void (*game_view_draw)() = nullptr;

void show_move_step() {
    if (game_view_step)
        game_view_step();
    // Waits even when no step function is installed.
    pause_us(SOW_DELAY_US);
}

void draw_game_view() {
    if (game_view_draw)
        game_view_draw();
}
