// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "game/config_file.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "game/game_state.h"
#include "game/settings.h"
#include "platform/safe_file.h"
#include "platform/save_places.h"
#include "platform/text_line.h"

static constexpr int CONFIG_LINE_BYTES = 512;

// The file holds a short line a setting; one far larger is not a settings file and counts as
// missing.
static constexpr size_t CONFIG_MAX_BYTES = 64 * 1024;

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
    for (const setting &s : SETTINGS)
        if (std::strcmp(line, s.key) == 0)
            game_state.*s.field = read_value(equals + 1);
}

// Once the whole file is read, so that a key given twice is judged by its last value.
static void bring_to_safe_values() {
    for (const setting &s : SETTINGS) {
        int32_t &value = game_state.*s.field;
        if (s.repair == setting_repair::clamp)
            value = std::clamp(value, s.file_low, s.file_high);
        else if (s.repair == setting_repair::to_default &&
                 (value < s.file_low || value > s.file_high))
            value = s.default_value;
    }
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
    for (const setting &s : SETTINGS)
        if (std::fprintf(file, "%s=%d\n", s.key, game_state.*s.field) < 0)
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
