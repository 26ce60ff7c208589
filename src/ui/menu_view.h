// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "game/settings.h"
#include "platform/pointer.h"

// What the settings menu shows: its lines, the selection and the working copies it edits, and
// the messages it shows over itself.

// The menu's lines from the top: the settings on their menu_line (game/settings.h), then the
// actions.
constexpr int MENU_SCREENSHOT = SETTING_COUNT;
constexpr int MENU_HELP = MENU_SCREENSHOT + 1;
constexpr int MENU_NEW_GAME = MENU_HELP + 1;
constexpr int MENU_RESIGN_GAME = MENU_NEW_GAME + 1;
constexpr int MENU_BACK_TO_GAME = MENU_RESIGN_GAME + 1;
constexpr int MENU_SAVE_CONFIG = MENU_BACK_TO_GAME + 1;
constexpr int MENU_EXIT = MENU_SAVE_CONFIG + 1;
constexpr int MENU_ITEM_COUNT = MENU_EXIT + 1;

// Shown, in red, when a settings file or a screenshot could not be saved.
constexpr const char *MENU_SAVE_FAILED_TEXT = "Can't save file !";

// The highlighted item; survives from one opening to the next.
extern int menu_selection;
// Working copies of the settings the menu edits, loaded from game_state at each opening and
// applied to it when the menu applies; its other fields are not used.
extern game_record menu_settings;

// The whole menu: the background picture and every line, the selected one highlighted.
void draw_settings_menu();
// The line whose text runs across point, or -1 for a point between or beside the lines.
int menu_line_at(screen_point point);
// The menu with text at the place it keeps for its messages, presented.
void present_menu_message(const char *text, uint32_t color);
