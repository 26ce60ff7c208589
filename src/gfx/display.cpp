// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "gfx/display.h"

#include "game/game_view.h"
#include "gfx/board_view.h"
#include "gfx/pictures.h"
#include "gfx/screen.h"
#include "platform/quit_request.h"

static void present_game() {
    present_frame(draw_game_frame, nullptr);
}

int open_display() {
    if (!open_screen())
        return 0;
    game_view_step = present_game;
    game_view_draw = draw_game;
    return 1;
}

int start_video() {
    hold_hangup_signal();
    const int opened = open_display();
    release_hangup_signal();
    if (!opened)
        return 0;
    show_splash();
    return 1;
}
