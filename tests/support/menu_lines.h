// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/settings.h"

// The settings menu as its screen shows it, made from the settings table, so that a setting added
// there moves every line below it for every test at once. The whole screen is pinned once, line
// by line, by SettingsMenu.FirstOpeningShowsEveryLineInItsPlaceAndColour.

struct menu_shade {
    int r, g, b;
};
constexpr menu_shade MENU_SHADE_SELECTED = {0, 255, 255};
constexpr menu_shade MENU_SHADE_GREY = {192, 192, 192};
constexpr menu_shade MENU_SHADE_GREEN = {0, 255, 0};
constexpr menu_shade MENU_SHADE_RED = {255, 0, 0};

struct shown_menu_line {
    std::string name;  // what a test picks the line by: its label without the padding and ": "
    std::string label; // drawn at x 10
    int value_width;   // the characters of its value at x 130; 0 when it shows none
    menu_shade shade;  // when not selected
    int y;
};

constexpr int MENU_LABEL_X = 10;
constexpr int MENU_VALUE_X = 130;

// The menu line of the setting kept in field.
constexpr int menu_line_of(int32_t game_record::*field) {
    for (const setting &s : SETTINGS)
        if (s.field == field)
            return s.menu_line;
    return -1;
}

constexpr int MENU_GAME_MODE = menu_line_of(&game_record::game_mode);
constexpr int MENU_GAME_RULES = menu_line_of(&game_record::game_rules);
constexpr int MENU_INIT_STONES = menu_line_of(&game_record::init_stones);
constexpr int MENU_LEVEL = menu_line_of(&game_record::level);
constexpr int MENU_CLOCK = menu_line_of(&game_record::cpu_clock);

// The actions below the settings, in screen order.
struct shown_menu_action {
    const char *label;
    int value_width;
    menu_shade shade;
    bool gap_after; // an empty line follows
};
constexpr shown_menu_action SHOWN_MENU_ACTIONS[] = {
    {"Save Screenshot : ", 4, MENU_SHADE_GREY, true},
    {"Help", 0, MENU_SHADE_GREEN, true},
    {"New game", 0, MENU_SHADE_GREY, false},
    {"Resign game", 0, MENU_SHADE_GREY, false},
    {"Back to game", 0, MENU_SHADE_GREY, false},
    {"Save config", 0, MENU_SHADE_GREY, true},
    {"Exit", 0, MENU_SHADE_RED, false},
};

inline std::string menu_line_name(const std::string &label) {
    const size_t end = label.find_last_not_of(" :");
    return label.substr(0, end == std::string::npos ? 0 : end + 1);
}

// The lines from the top: the settings in their menu order, then the actions; 10 pixels apart from
// y 15, and 10 more after a gap.
inline std::vector<shown_menu_line> make_shown_menu_lines() {
    std::vector<shown_menu_line> lines;
    int y = 15;
    for (int line = 0; line < SETTING_COUNT; ++line, y += 10) {
        const setting &s = setting_on_menu_line(line);
        lines.push_back({menu_line_name(s.label), s.label, s.value_width, MENU_SHADE_GREY, y});
    }
    for (const shown_menu_action &action : SHOWN_MENU_ACTIONS) {
        lines.push_back(
            {menu_line_name(action.label), action.label, action.value_width, action.shade, y});
        y += action.gap_after ? 20 : 10;
    }
    return lines;
}

inline const std::vector<shown_menu_line> &shown_menu_lines() {
    static const std::vector<shown_menu_line> lines = make_shown_menu_lines();
    return lines;
}

inline int shown_menu_line_count() {
    return static_cast<int>(shown_menu_lines().size());
}

// The index of the line called name; a name the menu does not have fails the test.
inline int menu_index(const std::string &name) {
    for (int i = 0; i < shown_menu_line_count(); ++i)
        if (shown_menu_lines()[i].name == name)
            return i;
    ADD_FAILURE() << "the menu has no line " << name;
    return 0;
}

inline const shown_menu_line &menu_line_called(const std::string &name) {
    return shown_menu_lines()[menu_index(name)];
}
