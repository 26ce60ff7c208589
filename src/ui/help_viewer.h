// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "platform/repeat_filter.h"

constexpr int HELP_ROWS = 24;
constexpr int HELP_COLUMNS = 53;
constexpr uint32_t HELP_REPEAT_US = 150000;

// What the viewer keeps from one pass to the next within one opening.
struct help_viewer_state {
    repeat_filter repeats{HELP_REPEAT_US};
};

// Shows help.txt over the help picture until BUTTON_ESCAPE; returns 1. Does not return on quit.
int help_viewer();
// One pass: the page drawn and shown, one held reading acted on. Returns 1 once the player left.
int help_viewer_pass(help_viewer_state &state);
void draw_help_page();
