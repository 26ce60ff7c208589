// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "app/upward_hooks.h"

#include "game/game_view.h"
#include "gfx/board_view.h"
#include "gfx/screen.h"
#include "platform/buttons.h"
#include "platform/quit_request.h"

// Lets lower code call upwards through four hooks: a quit action ending the program with status 0,
// a quit probe, and two that present or draw the game.
static void quit_on_request() {
    quit_program(0);
}

static void present_game() {
    present_frame(draw_game_frame, nullptr);
}

void install_upward_hooks() {
    set_quit_action(quit_on_request);
    set_quit_probe(take_quit_event);
    game_view_step = present_game;
    game_view_draw = draw_game;
}
