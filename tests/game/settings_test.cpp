// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/settings.h"
#include "support/menu_lines.h"

namespace {

using settings_table = std::array<setting, SETTING_COUNT>;

// Each row spoils one thing in a copy of SETTINGS, so a refusal can only come from that fault. The
// lambdas capture nothing, which lets them convert to the plain function pointer spoil.
TEST(SettingsAreSound, RefusesATableWithAnyOfTheseFaults) {
    const struct {
        const char *what;
        void (*spoil)(settings_table &table);
    } cases[] = {
        {"two settings with one key", [](settings_table &t) { t[1].key = t[0].key; }},
        {"a key spelled again in a string of its own",
         [](settings_table &t) {
             // The array has an address of its own, so the duplicate is found only by comparing
             // characters; comparing pointers would miss it. The row relies on an entry other than
             // the first having this key.
             static const char again[] = "mancala_level";
             t[0].key = again;
         }},
        {"two settings in one field", [](settings_table &t) { t[2].field = t[4].field; }},
        {"two settings on one menu line",
         [](settings_table &t) { t[0].menu_line = t[1].menu_line; }},
        {"a menu line below the settings' lines",
         [](settings_table &t) { t[0].menu_line = SETTING_COUNT; }},
        {"a label of 17 characters", [](settings_table &t) { t[0].label = "Game mode      : "; }},
        {"a label of 19 characters", [](settings_table &t) { t[0].label = "Game mode        : "; }},
        {"a default the file would repair",
         [](settings_table &t) { t[3].default_value = t[3].file_high + 1; }},
        {"a menu range past what the file keeps",
         [](settings_table &t) { t[3].high = t[3].file_high + 1; }},
        {"a menu range below what the file keeps",
         [](settings_table &t) { t[3].low = t[3].file_low - 1; }},
        {"an empty menu range", [](settings_table &t) { t[3].low = t[3].high + 1; }},
        {"a step of nothing", [](settings_table &t) { t[3].step_size = 0; }},
    };
    // The unspoiled table has to pass first, or every refusal below would prove nothing.
    ASSERT_TRUE(settings_are_sound(SETTINGS, SETTING_COUNT));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each row keeps one fault from carrying over into the next.
        settings_table table = SETTINGS;
        c.spoil(table);
        EXPECT_FALSE(settings_are_sound(table, SETTING_COUNT));
    }
}

// The second argument is the room in the menu: exactly enough or one line to spare is accepted,
// one line too few is refused.
TEST(SettingsAreSound, RefusesMoreLinesThanTheMenuHasRoomFor) {
    EXPECT_TRUE(settings_are_sound(SETTINGS, SETTING_COUNT + 1));
    EXPECT_TRUE(settings_are_sound(SETTINGS, SETTING_COUNT));
    EXPECT_FALSE(settings_are_sound(SETTINGS, SETTING_COUNT - 1));
}

// A file that cannot be opened gives an empty string, because nothing is read from its buffer;
// callers have to check for that.
std::string read_whole(const std::string &path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An unset MANCALA_ASSETS and an unreadable README both come back as an empty string, which the
// tests below turn into a failure with a message.
std::string shipped_readme() {
    const char *assets = std::getenv("MANCALA_ASSETS");
    return assets ? read_whole(std::string(assets) + "/../README.md") : "";
}

// Splits a table row at its bars and trims the spaces. The leading bar is dropped first so that it
// makes no empty cell, and a bar that ends the row adds none: "| a | b |" gives "a" and "b". The
// row must not be empty, as substr(1) would throw.
std::vector<std::string> cells_of(const std::string &row) {
    std::vector<std::string> cells;
    std::istringstream in(row.substr(1));
    std::string cell;
    while (std::getline(in, cell, '|')) {
        // A cell of spaces alone has no first character to find, and is kept as an empty cell so
        // that later cells hold their index.
        const size_t first = cell.find_first_not_of(' ');
        const size_t last = cell.find_last_not_of(' ');
        cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return cells;
}

// The menu's range as the README says it: "4 to 8", "160 to 430 in steps of 10", "0, 1".
std::string range_words(const setting &s) {
    const std::string low = std::to_string(s.low), high = std::to_string(s.high);
    // A toggle is written as its two ends, with no word for a step.
    if (s.step == setting_step::toggle)
        return low + ", " + high;
    std::string words = low + " to " + high;
    // A step of 1 goes unsaid, so 4 and 8 give just "4 to 8".
    if (s.step_size > 1)
        words += " in steps of " + std::to_string(s.step_size);
    return words;
}

// What a player reads of the file is what the game does: a row for each setting, in the order
// the file's lines are written, with its key, default, named values and the menu's range.
TEST(ShippedReadme, TheSettingsFileTableHoldsARowForEachSetting) {
    const std::string readme = shipped_readme();
    ASSERT_FALSE(readme.empty()) << "no README.md beside the assets";
    // The line breaks on both sides match the heading only as a whole line, and reading from there
    // passes over any table before it.
    const size_t section = readme.find("\n## Settings file\n");
    ASSERT_NE(section, std::string::npos);
    std::istringstream lines(readme.substr(section));
    std::vector<std::vector<std::string>> rows;
    std::string line;
    // Takes the first unbroken run of lines that start with a bar and a backquote. Lines before
    // the run are skipped, and the first other line after it ends the search, so a later table is
    // not mixed in.
    while (std::getline(lines, line))
        if (line.rfind("| `", 0) == 0)
            rows.push_back(cells_of(line));
        else if (!rows.empty())
            break;
    // This must stop the test on a mismatch, since the loop uses the row number as an index into
    // SETTINGS.
    ASSERT_EQ(rows.size(), SETTINGS.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const setting &s = SETTINGS[i];
        const std::vector<std::string> &row = rows[i];
        SCOPED_TRACE(s.key);
        ASSERT_EQ(row.size(), 4u);
        EXPECT_EQ(row[0], "`" + std::string(s.key) + "`");
        EXPECT_EQ(row[2], std::to_string(s.default_value));
        EXPECT_EQ(row[3], range_words(s));
        if (!s.value_name)
            continue;
        // A setting with named values needs each value of its menu range in the second cell, as
        // the number, a space and the name.
        for (int32_t v = s.low; v <= s.high; ++v) {
            EXPECT_NE(row[1].find(std::to_string(v) + " " + s.value_name(v)), std::string::npos)
                << "names no value " << v;
        }
    }
}

// The keys section names the menu's lines of values in their order.
TEST(ShippedReadme, TheKeysNameTheMenusValueLinesInTheirOrder) {
    std::string readme = shipped_readme();
    ASSERT_FALSE(readme.empty()) << "no README.md beside the assets";
    // Wrapped lines read as one.
    for (size_t at; (at = readme.find("\n ")) != std::string::npos;)
        readme.replace(at, 2, "\n");
    // Indentation has to go before the line breaks become spaces; the other way round, a wrapped
    // sentence would keep runs of spaces and never match.
    for (size_t at; (at = readme.find('\n')) != std::string::npos;)
        readme[at] = ' ';
    std::string names;
    // Joins the names as a sentence does: three of them would read "A, B and C".
    for (int line = 0; line < SETTING_COUNT; ++line)
        names += (line == 0                   ? ""
                  : line == SETTING_COUNT - 1 ? " and "
                                              : ", ") +
                 shown_menu_lines()[line].name;
    // The semicolon closes the list, so an extra name at its end in the README fails too.
    EXPECT_NE(readme.find("The value lines are " + names + ";"), std::string::npos)
        << "no \"The value lines are " << names << ";\"";
}

} // namespace
