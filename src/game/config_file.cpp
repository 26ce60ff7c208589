#include "game/config_file.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/game_state.h"
#include "platform/safe_file.h"
#include "platform/save_places.h"
#include "platform/text_line.h"

static constexpr int CONFIG_LINE_BYTES = 512;

// A level past the menu's would have the exhaustive search run for hours, so a level is brought
// to the nearer end of the menu's range. The search holds a board of at most 255 stones: a
// count per pit past these falls back to the start-up default. Everything else is kept as read.
static constexpr int32_t CONFIG_STONES_MIN = 0;
static constexpr int32_t CONFIG_STONES_MAX = 10;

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
}

int load_config() {
    FILE *file = open_regular_file(save_places_in_use.config_path.c_str());
    if (!file)
        return 0;
    // A line longer than the buffer arrives in pieces, and each piece counts as a line.
    char line[CONFIG_LINE_BYTES];
    while (std::fgets(line, sizeof line, file))
        read_config_line(line);
    std::fclose(file);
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
