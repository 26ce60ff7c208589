// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "app/main_loop.h"

#include <cstdio>

#include "ai/cpu_turn.h"
#include "device/cpu_clock.h"
#include "game/availability.h"
#include "game/config_file.h"
#include "game/game_end.h"
#include "game/game_state.h"
#include "game/selected_pit.h"
#include "game/settings.h"
#include "gfx/board_view.h"
#include "gfx/font.h"
#include "gfx/screen.h"
#include "gfx/screenshot.h"
#include "platform/pause.h"
#include "platform/pointer.h"
#include "platform/save_places.h"
#include "ui/settings_menu.h"

// These act once per press; the other buttons repeat while held.
static constexpr button_mask ONCE_PER_PRESS =
    BUTTON_SPACE | BUTTON_LCTRL | BUTTON_LALT | BUTTON_LSHIFT;

void init_settings() {
    set_default_settings();
    game_state.board_color = 0;
    game_state.screenshot_requested = 0;
    resume_screenshot_numbering();
    load_config();
    new_game();
    put_settings_to_work();
}

// Below the score, where the board shows nothing else; the redraw that follows erases it.
static constexpr int SCREENSHOT_MESSAGE_X = 10;
static constexpr int SCREENSHOT_MESSAGE_Y = 200;

static void draw_screenshot_failure(const void *) {
    draw_game();
    print_text(SCREENSHOT_MESSAGE_X, SCREENSHOT_MESSAGE_Y, MENU_SAVE_FAILED_TEXT,
               map_color(255, 0, 0));
}

static void show_screenshot_failure() {
    present_frame(draw_screenshot_failure, nullptr);
    pause_us(MENU_MESSAGE_US);
    redraw_requested = 1;
}

void redraw_burst() {
    present_frame(draw_game_frame, nullptr, MAIN_BURST_FRAMES);
}

void main_loop_start() {
    settings_menu();
    redraw_burst();
}

static void move_cursor(int step) {
    int32_t &column = game_state.cursor[game_state.side_to_move];
    column = (column + step + ROW_PITS) % ROW_PITS;
    redraw_requested = 1;
}

// A human to move plays one of its own pits by pointing at it, as the arrows and A would: the
// cursor goes there, and the pit is played or refused as A plays or refuses it.
static void play_pointed_pit(screen_point point) {
    int side = 0, column = 0;
    if (game_state.game_over != GAME_IN_PLAY || computer_to_move() ||
        !pit_at(point, &side, &column) || side != game_state.side_to_move)
        return;
    game_state.cursor[side] = column;
    play_selected_pit();
    redraw_requested = 1;
}

void main_loop_pass(main_loop_state &state) {
    if (game_state.screenshot_requested) {
        game_state.screenshot_requested = 0;
        present_frame(draw_game_frame, nullptr, 2);
        if (!take_screenshot())
            show_screenshot_failure();
    }

    if (redraw_requested) {
        redraw_requested = 0;
        present_frame(draw_game_frame, nullptr);
    }

    if (computer_to_move() && cpu_turn()) {
        present_frame(draw_game_frame, nullptr);
        if (game_state.game_mode == MODE_CPU_CPU)
            game_state.cpu_side = other_side(game_state.cpu_side);
    }

    if (no_move_available())
        finish_game();

    if (redraw_requested)
        return;

    if (state.previous_mask & ONCE_PER_PRESS)
        wait_release();

    button_sample sample;
    screen_point pointed{};
    read_buttons(&sample);
    while (sample.mask == 0 && !pointer_pressed(&pointed)) {
        if (game_state.game_mode == MODE_CPU_CPU) {
            state.previous_mask = 0;
            // Once the game is over nothing changes until a button does.
            if (game_state.game_over != GAME_IN_PLAY)
                wait_for_event();
            return;
        }
        // So the computer's extra turn waits for a key too (docs/quirks.md).
        wait_for_event();
        read_buttons(&sample);
    }

    // A press of the pointer takes the whole reading; a button held with it is read again next.
    if (pointer_pressed(&pointed)) {
        play_pointed_pit(pointed);
        return;
    }

    state.previous_mask = sample.mask;
    if (!accept_reading(state.repeats, sample))
        return;

    if (sample.mask & BUTTON_ESCAPE) {
        settings_menu();
        redraw_burst();
        redraw_requested = 1;
    } else if (sample.mask & (BUTTON_LCTRL | BUTTON_LALT)) {
        if (game_state.game_over == GAME_IN_PLAY) {
            play_selected_pit();
            redraw_requested = 1;
        }
    } else if (sample.mask == BUTTON_LEFT) {
        move_cursor(-1);
    } else if (sample.mask == BUTTON_RIGHT) {
        move_cursor(+1);
    }
}

void main_loop() {
    main_loop_start();
    main_loop_state state;
    for (;;)
        main_loop_pass(state);
}

void exit_handler() {
    // Flushed, not closed: what the sanitizers report after the exit handlers must still reach
    // the error stream.
    std::fflush(stdout);
    std::fflush(stderr);
    close_hardware();
#ifdef __GLIBC__
    fcloseall();
#else
    // fcloseall is glibc's alone. Elsewhere exit closes the streams left once this handler
    // returns; their data goes out now, before the sync.
    std::fflush(nullptr);
#endif
    sync_save_file_systems();
}
