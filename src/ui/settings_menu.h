// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "platform/repeat_filter.h"

constexpr int MENU_GAME_MODE = 0;
constexpr int MENU_GAME_RULES = 1;
constexpr int MENU_INIT_STONES = 2;
constexpr int MENU_LEVEL = 3;
constexpr int MENU_CLOCK = 4;
constexpr int MENU_SCREENSHOT = 5;
constexpr int MENU_HELP = 6;
constexpr int MENU_NEW_GAME = 7;
constexpr int MENU_RESIGN_GAME = 8;
constexpr int MENU_BACK_TO_GAME = 9;
constexpr int MENU_SAVE_CONFIG = 10;
constexpr int MENU_EXIT = 11;
constexpr int MENU_ITEM_COUNT = 12;

constexpr uint32_t MENU_REPEAT_US = 150000;
constexpr uint32_t MENU_MESSAGE_US = 1000000;
// Shown, in red, when a settings file or a screenshot could not be saved.
constexpr const char *MENU_SAVE_FAILED_TEXT = "Can't save file !";

// The highlighted item; survives from one opening to the next.
extern int menu_selection;
// Working copies of the five settings the menu edits, loaded from game_state at each opening
// and applied to it when the menu applies; its other fields are not used.
extern game_record menu_settings;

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
void draw_settings_menu();
// The menu with text at the place it keeps for its messages, presented.
void present_menu_message(const char *text, uint32_t color);
void apply_menu_settings();
