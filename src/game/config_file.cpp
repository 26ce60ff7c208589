// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "game/config_file.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "game/game_state.h"
#include "platform/safe_file.h"
#include "platform/save_places.h"
#include "platform/text_line.h"

static constexpr int CONFIG_LINE_BYTES = 512;

// The file is five short lines; one far larger is not a settings file and counts as missing.
static constexpr size_t CONFIG_MAX_BYTES = 64 * 1024;

// A level past the menu's would have the search run for minutes on the handheld, so a level is
// brought to the nearer end of the menu's range. The search holds a board of at most 255 stones: a
// count per pit past these falls back to the start-up default. A mode the menu does not offer
// would be shown as one mode and played as another, so it falls back to the default too. A clock
// the device cannot take is never programmed, so the device keeps the clock it started with:
// the setting becomes that clock, and the menu shows and saves the clock in force. Everything
// else is kept as read.
static constexpr int32_t CONFIG_STONES_MIN = 0;
static constexpr int32_t CONFIG_STONES_MAX = 10;
static constexpr int32_t CONFIG_MODE_DEFAULT = MODE_HUMAN_CPU;

struct config_key {
    const char *name;
    int32_t game_record::*field;
};

// In the order the lines are saved.
static constexpr std::array<config_key, 5> CONFIG_KEYS = {{
    {"psp_cpu_clock", &game_record::cpu_clock},
    {"mancala_game_mode", &game_record::game_mode},
    {"mancala_game_rules", &game_record::game_rules},
    {"mancala_level", &game_record::level},
    {"mancala_init_stones", &game_record::init_stones},
}};

// Reads like atoi, but a number too large for an int saturates instead of being undefined.
static int32_t read_value(const char *text) {
    const long value = std::strtol(text, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

static void read_config_line(char *line) {
    cut_line_end(line);
    if (line[0] == '#')
        return;
    char *equals = std::strchr(line, '=');
    if (!equals)
        return;
    *equals = '\0';
    for (const auto &key : CONFIG_KEYS)
        if (std::strcmp(line, key.name) == 0)
            game_state.*key.field = read_value(equals + 1);
}

static void bring_to_safe_values() {
    game_state.level = std::clamp(game_state.level, CONFIG_LEVEL_MIN, CONFIG_LEVEL_MAX);
    if (game_state.init_stones < CONFIG_STONES_MIN || game_state.init_stones > CONFIG_STONES_MAX)
        game_state.init_stones = CONFIG_STONES_DEFAULT;
    if (game_state.cpu_clock < CLOCK_MIN_MHZ || game_state.cpu_clock > CLOCK_MAX_MHZ)
        game_state.cpu_clock = CONFIG_CLOCK_DEFAULT_MHZ;
    if (game_state.game_mode != MODE_HUMAN_CPU && game_state.game_mode != MODE_HUMAN_HUMAN &&
        game_state.game_mode != MODE_CPU_CPU)
        game_state.game_mode = CONFIG_MODE_DEFAULT;
}

// The next line, cut to CONFIG_LINE_BYTES - 1 bytes: the rest of a longer line is part of it and
// is passed over, so that nothing in it reads as a setting. Returns false at the end.
static bool take_config_line(const std::string &text, size_t &next, char *line) {
    if (next >= text.size())
        return false;
    size_t end = text.find('\n', next);
    end = end == std::string::npos ? text.size() : end + 1;
    const size_t length = std::min<size_t>(end - next, CONFIG_LINE_BYTES - 1);
    text.copy(line, length, next);
    line[length] = '\0';
    next = end;
    return true;
}

// What some editors put before the first line.
static constexpr std::string_view CONFIG_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

int load_config() {
    std::string text;
    if (!read_small_file(save_places_in_use.config_path.c_str(), CONFIG_MAX_BYTES, text))
        return 0;
    char line[CONFIG_LINE_BYTES];
    size_t next = text.compare(0, CONFIG_BYTE_ORDER_MARK.size(), CONFIG_BYTE_ORDER_MARK) == 0
                      ? CONFIG_BYTE_ORDER_MARK.size()
                      : 0;
    while (take_config_line(text, next, line))
        read_config_line(line);
    bring_to_safe_values();
    return 0;
}

static bool write_settings(FILE *file) {
    for (const auto &key : CONFIG_KEYS)
        if (std::fprintf(file, "%s=%d\n", key.name, game_state.*key.field) < 0)
            return false;
    return true;
}

// A link in place of the file is kept and the file it leads to is rewritten, in its own folder.
int save_config() {
    const std::string &path = save_places_in_use.config_path;
    file_replacement replacement;
    if (!make_folders_for(path) ||
        !begin_file_replacement(replacement, path.c_str(), REPLACE_LINK_TARGET))
        return 1;
    const bool written = write_settings(replacement.file);
    return finish_file_replacement(replacement, written) ? 0 : 1;
}
