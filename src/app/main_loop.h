// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "platform/buttons.h"
#include "platform/repeat_filter.h"

constexpr uint32_t MAIN_REPEAT_US = 200000;
// How often the game is presented in a row after the settings menu.
constexpr int MAIN_BURST_FRAMES = 10;

// What the main loop keeps from one pass to the next.
struct main_loop_state {
    button_mask previous_mask = 0;
    repeat_filter repeats{MAIN_REPEAT_US};
};

void init_settings();
void redraw_burst();
// Runs before the first pass: the settings menu, then the game drawn.
void main_loop_start();
void main_loop_pass(main_loop_state &state);
[[noreturn]] void main_loop();
void exit_handler();
