// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "game/game_state.h"
#include "game/settings.h"

// The settings as tests set them and as the file holds them, made from the settings table, so
// that a setting added there is set, compared and saved by every test at once. The file's text
// itself is spelled out once, by SaveConfig.WritesEachSettingAsKeyEqualsValueInTheTablesOrder.

struct setting_value {
    int32_t game_record::*field;
    int32_t value;
};

// A record of zeros with every setting at its default, but those given.
inline game_record settings_with(std::initializer_list<setting_value> changed = {}) {
    game_record record{};
    for (const setting &s : SETTINGS)
        record.*s.field = s.default_value;
    for (const setting_value &c : changed)
        record.*c.field = c.value;
    return record;
}

// The settings of record as a save writes them: key=value a line, in the table's order. Compared
// as text, two records' settings show which of them differ, by name.
inline std::string settings_file_text(const game_record &record) {
    std::string text;
    for (const setting &s : SETTINGS)
        text += std::string(s.key) + "=" + std::to_string(record.*s.field) + "\n";
    return text;
}
