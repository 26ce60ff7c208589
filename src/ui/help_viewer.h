#pragma once

#include <cstdint>

#include "platform/buttons.h"

constexpr int HELP_ROWS = 24;
constexpr int HELP_COLUMNS = 53;
constexpr uint32_t HELP_REPEAT_US = 150000;

// What the viewer keeps from one pass to the next within one opening.
struct help_viewer_state {
    button_mask accepted_mask = 0;
    uint32_t accepted_time_us = 0;
};

// Shows help.txt over the help picture until BUTTON_ESCAPE; returns 1. Does not return on quit.
int help_viewer();
// One pass: the page drawn and shown, one held reading acted on. Returns 1 once the player left.
int help_viewer_pass(help_viewer_state &state);
void draw_help_page();
