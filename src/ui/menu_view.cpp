// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "ui/menu_view.h"

#include <array>
#include <cstdio>

#include "gfx/font.h"
#include "gfx/pictures.h"
#include "gfx/screen.h"
#include "ui/fit_text.h"

int menu_selection = MENU_BACK_TO_GAME;
game_record menu_settings{};

static constexpr int MENU_LABEL_X = 10;
static constexpr int MENU_VALUE_X = 130;
static constexpr int MENU_MESSAGE_X = 140;
static constexpr int MENU_MESSAGE_Y = 100;
static constexpr int MENU_FIRST_Y = 15;
static constexpr int MENU_LINE_PIXELS = 10;

struct menu_color {
    int r, g, b;
};

static constexpr menu_color MENU_SELECTED = {0, 255, 255};
static constexpr menu_color MENU_GREY = {192, 192, 192};
static constexpr menu_color MENU_GREEN = {0, 255, 0};
static constexpr menu_color MENU_RED = {255, 0, 0};

using name_fn = const char *(*)(int32_t value);

struct menu_line {
    const char *label;
    menu_color color;            // when not selected
    bool gap_after;              // an empty line follows
    int value_width;             // 0: the line shows no value
    const game_record *record;   // where the value is read
    int32_t game_record::*field; // the value shown
    name_fn value_name;          // nullptr: the value shows as its number
    int y;                       // filled in from the lines and gaps above
};

static constexpr menu_line action_line(const char *label, menu_color color, bool gap_after) {
    return {label, color, gap_after, 0, nullptr, nullptr, nullptr, 0};
}

// The settings on their lines, then the actions, in screen order; each line 10 pixels below the
// one before, and 10 more after a gap.
static constexpr std::array<menu_line, MENU_ITEM_COUNT> make_menu_lines() {
    std::array<menu_line, MENU_ITEM_COUNT> lines{};
    for (int line = 0; line < SETTING_COUNT; ++line) {
        const setting &s = setting_on_menu_line(line);
        lines[line] = {s.label,        MENU_GREY, false,        s.value_width,
                       &menu_settings, s.field,   s.value_name, 0};
    }
    // An action that shows the number the next screenshot file takes.
    lines[MENU_SCREENSHOT] = {"Save Screenshot : ",           MENU_GREY, true, 4, &game_state,
                              &game_record::screenshot_index, nullptr,   0};
    lines[MENU_HELP] = action_line("Help", MENU_GREEN, true);
    lines[MENU_NEW_GAME] = action_line("New game", MENU_GREY, false);
    lines[MENU_RESIGN_GAME] = action_line("Resign game", MENU_GREY, false);
    lines[MENU_BACK_TO_GAME] = action_line("Back to game", MENU_GREY, false);
    lines[MENU_SAVE_CONFIG] = action_line("Save config", MENU_GREY, true);
    lines[MENU_EXIT] = action_line("Exit", MENU_RED, false);
    int y = MENU_FIRST_Y;
    for (menu_line &line : lines) {
        line.y = y;
        y += MENU_LINE_PIXELS * (line.gap_after ? 2 : 1);
    }
    return lines;
}

static constexpr std::array<menu_line, MENU_ITEM_COUNT> MENU_LINES = make_menu_lines();

// The actions keep their spacing below the settings, so this many settings' lines fit above them.
static constexpr int MENU_SETTING_ROOM =
    (SCREEN_HEIGHT - FONT_HEIGHT - (MENU_LINES.back().y - MENU_LINES[MENU_SCREENSHOT].y) -
     MENU_FIRST_Y) /
    MENU_LINE_PIXELS;
static_assert(settings_are_sound(SETTINGS, MENU_SETTING_ROOM),
              "each setting with a key, a field and a menu line of its own, labels of 18 "
              "characters, defaults and menu ranges within what the file keeps, and a menu that "
              "fits the screen");

void draw_settings_menu() {
    show_background_picture();
    for (int index = 0; index < MENU_ITEM_COUNT; ++index) {
        const menu_line &line = MENU_LINES[index];
        const menu_color shade = index == menu_selection ? MENU_SELECTED : line.color;
        const uint32_t color = map_color(shade.r, shade.g, shade.b);
        print_text_on_backdrop(MENU_LABEL_X, line.y, line.label, color);
        if (line.value_width == 0)
            continue;
        const int32_t value = line.record->*line.field;
        // A value brought to its width always covers the same cells, whatever its length.
        char text[16];
        if (line.value_name)
            std::snprintf(text, sizeof text, "%s", line.value_name(value));
        else
            std::snprintf(text, sizeof text, "%d", value);
        fit_text(text, line.value_width);
        print_text_on_backdrop(MENU_VALUE_X, line.y, text, color);
    }
}

int menu_line_at(screen_point point) {
    if (point.x < 0 || point.x >= SCREEN_WIDTH)
        return -1;
    for (int index = 0; index < MENU_ITEM_COUNT; ++index)
        if (point.y >= MENU_LINES[index].y && point.y < MENU_LINES[index].y + MENU_LINE_PIXELS)
            return index;
    return -1;
}

struct menu_message {
    const char *text;
    uint32_t color;
};

static void draw_menu_with_message(const void *what) {
    const auto &message = *static_cast<const menu_message *>(what);
    draw_settings_menu();
    print_text_on_backdrop(MENU_MESSAGE_X, MENU_MESSAGE_Y, message.text, message.color);
}

void present_menu_message(const char *text, uint32_t color) {
    const menu_message message{text, color};
    present_frame(draw_menu_with_message, &message);
}
