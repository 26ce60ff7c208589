#pragma once

#include <cstdint>

#include "platform/buttons.h"

constexpr uint32_t MAIN_REPEAT_US = 200000;

// What the main loop keeps from one pass to the next.
struct main_loop_state {
    button_mask previous_mask = 0;
    button_mask accepted_mask = 0;
    uint32_t accepted_time_us = 0;
};

void init_settings();
void redraw_burst();
// Runs before the first pass: the settings menu, then the game drawn.
void main_loop_start();
void main_loop_pass(main_loop_state &state);
[[noreturn]] void main_loop();
void exit_handler();
