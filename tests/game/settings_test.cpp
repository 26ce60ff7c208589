// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <array>

#include "game/settings.h"

namespace {

using settings_table = std::array<setting, SETTING_COUNT>;

TEST(SettingsAreSound, RefusesATableWithAnyOfTheseFaults) {
    const struct {
        const char *what;
        void (*spoil)(settings_table &table);
    } cases[] = {
        {"two settings with one key", [](settings_table &t) { t[1].key = t[0].key; }},
        {"a key spelled again in a string of its own",
         [](settings_table &t) {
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
    ASSERT_TRUE(settings_are_sound(SETTINGS, SETTING_COUNT));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        settings_table table = SETTINGS;
        c.spoil(table);
        EXPECT_FALSE(settings_are_sound(table, SETTING_COUNT));
    }
}

TEST(SettingsAreSound, RefusesMoreLinesThanTheMenuHasRoomFor) {
    EXPECT_TRUE(settings_are_sound(SETTINGS, SETTING_COUNT + 1));
    EXPECT_TRUE(settings_are_sound(SETTINGS, SETTING_COUNT));
    EXPECT_FALSE(settings_are_sound(SETTINGS, SETTING_COUNT - 1));
}

} // namespace
