// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "platform/repeat_filter.h"
#include "ui/menu_view.h"

constexpr uint32_t MENU_REPEAT_US = 150000;
constexpr uint32_t MENU_MESSAGE_US = 1000000;

// What the menu keeps from one pass to the next within one opening.
struct settings_menu_state {
    repeat_filter repeats{MENU_REPEAT_US};
    bool shown = false; // the screen shows the menu as it stands
};

// Runs the settings menu until the player leaves it; returns 1. Does not return on quit.
int settings_menu();
// The opening steps: waits for the buttons to be released and loads the working copies.
void open_settings_menu();
// One pass: the menu drawn and shown, one reading acted on. Returns 1 once the player has left.
int settings_menu_pass(settings_menu_state &state);
void apply_menu_settings();
