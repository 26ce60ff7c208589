// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "device/cpu_clock.h"
#include "game/game_state.h"

// The settings of game_state that the player chooses and the file keeps, each described once:
// the configuration file reads and writes them from here, the settings menu draws, steps and
// applies them from here, and the start-up puts their defaults in place from here.

// What becomes of a value read from the file outside file_low..file_high.
enum class setting_repair : uint8_t {
    keep,       // kept as read
    clamp,      // brought to the nearer end
    to_default, // replaced by the default
};

// How the menu's value buttons step the value within low..high: BUTTON_RIGHT up, the others down
// (docs/quirks.md).
enum class setting_step : uint8_t {
    round,  // past either end to the other one; a value outside steps by the same tests
    toggle, // low to high and anything else to low, either way
    held,   // stopped at the ends
};

struct setting {
    const char *key;             // its line in the file: key=value
    int32_t game_record::*field; // where game_state keeps it
    int32_t default_value;       // before the file is read
    setting_repair repair;
    int32_t file_low, file_high;              // what the game takes from the file as it is
    int menu_line;                            // the menu's lines of settings, from the top
    const char *label;                        // the line's text, 18 characters
    int value_width;                          // the value is brought to this many characters
    const char *(*value_name)(int32_t value); // nullptr: the value shows as its number
    setting_step step;
    int32_t low, high, step_size;   // the menu's range
    bool restarts_game;             // a change the menu applies starts a new game
    void (*take_effect)(int value); // nullptr, or what puts the value to work, at every apply
};

// In the order the file's lines are written.
inline constexpr std::array<setting, 5> SETTINGS = {{
    // A clock the device cannot take is never programmed, so the device keeps the clock it
    // started with: the setting becomes that clock, and the menu shows and saves the clock in
    // force. On a desktop the clock changes nothing but is saved all the same.
    {"psp_cpu_clock", &game_record::cpu_clock, CLOCK_EXIT_MHZ, setting_repair::to_default,
     CLOCK_MIN_MHZ, CLOCK_MAX_MHZ, 4, "Clock frequency : ", 4, nullptr, setting_step::held,
     CLOCK_MIN_MHZ, CLOCK_MAX_MHZ, 10, false, set_cpu_clock},
    // A mode the menu does not offer would be shown as one mode and played as another.
    {"mancala_game_mode", &game_record::game_mode, MODE_HUMAN_CPU, setting_repair::to_default,
     MODE_HUMAN_CPU, MODE_CPU_CPU, 0, "Game mode       : ", 15, game_mode_name, setting_step::round,
     MODE_HUMAN_CPU, MODE_CPU_CPU, 1, false, nullptr},
    {"mancala_game_rules", &game_record::game_rules, RULES_AWARI, setting_repair::keep, 0, 0, 1,
     "Game rules      : ", 8, game_rules_name, setting_step::toggle, RULES_AWARI, RULES_MANCALA, 1,
     true, nullptr},
    // A level past the menu's would have the search run for minutes on the handheld, so it is
    // brought to the nearer end of the menu's range.
    {"mancala_level", &game_record::level, 1, setting_repair::clamp, 1, 10, 3,
     "Level           : ", 4, nullptr, setting_step::round, 1, 10, 1, false, nullptr},
    // The search holds a board of at most 255 stones: a count per pit past these falls back.
    {"mancala_init_stones", &game_record::init_stones, 4, setting_repair::to_default, 0, 10, 2,
     "Initial stones  : ", 4, nullptr, setting_step::round, 4, 8, 1, true, nullptr},
}};

constexpr int SETTING_COUNT = static_cast<int>(SETTINGS.size());

// The setting on menu line `line`.
constexpr const setting &setting_on_menu_line(int line) {
    for (const setting &s : SETTINGS)
        if (s.menu_line == line)
            return s;
    return SETTINGS[0];
}

constexpr bool same_text(const char *a, const char *b) {
    while (*a != '\0' && *a == *b)
        ++a, ++b;
    return *a == *b;
}

constexpr int text_length(const char *text) {
    int length = 0;
    while (text[length] != '\0')
        ++length;
    return length;
}

// A table is sound when every setting has a key, a field and a menu line of its own, the lines
// being the first table.size() of the menu; when each label is 18 characters; when the defaults
// and the menu's ranges need no repair; and when the menu has room for the lines (menu_room, from
// the menu's view, which checks SETTINGS so).
template <std::size_t N>
constexpr bool settings_are_sound(const std::array<setting, N> &table, int menu_room) {
    if (static_cast<int>(N) > menu_room)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        const setting &s = table[i];
        int on_line = 0;
        for (const setting &other : table)
            on_line += other.menu_line == static_cast<int>(i);
        if (on_line != 1)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (table[j].field == s.field || same_text(table[j].key, s.key))
                return false;
        // The default needs no repair, and the menu's range is one the file keeps.
        const bool checked = s.repair != setting_repair::keep;
        if (text_length(s.label) != 18 || s.low > s.high || s.step_size < 1 ||
            (checked && (s.default_value < s.file_low || s.default_value > s.file_high ||
                         s.low < s.file_low || s.high > s.file_high)))
            return false;
    }
    return true;
}

// The default of every setting, in game_state.
void set_default_settings();
// Every setting's take_effect with its value in game_state.
void put_settings_to_work();
