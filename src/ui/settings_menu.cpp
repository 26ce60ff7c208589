// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "ui/settings_menu.h"

#include <array>
#include <cstdio>

#include "game/config_file.h"
#include "gfx/font.h"
#include "gfx/pictures.h"
#include "gfx/screen.h"
#include "platform/pause.h"
#include "ui/confirm_prompt.h"
#include "ui/fit_text.h"
#include "ui/help_viewer.h"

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

enum class menu_outcome { stay, stay_after_help, leave };

using action_fn = menu_outcome (*)();
using name_fn = const char *(*)(int32_t value);

struct menu_item {
    const char *label;
    menu_color color;            // when not selected
    bool gap_after;              // an empty line follows
    int value_width;             // 0: the line shows no value
    game_record *record;         // where the value is read, and a setting's is edited
    int32_t game_record::*field; // the value shown and, on a setting's line, the one edited
    name_fn value_name;          // nullptr: the value shows as its number
    const setting *edits;        // a setting's line: how the value buttons step it
    action_fn action;            // an action's line: what any value button does
    int y;                       // filled in from the lines and gaps above
};

// A value from the file outside low..high steps by the same tests.
static int32_t step_setting(const setting &s, int32_t value, bool up) {
    switch (s.step) {
    case setting_step::round:
        if (up)
            return value < s.high ? value + s.step_size : s.low;
        return value <= s.low ? s.high : value - s.step_size;
    case setting_step::toggle:
        // Either way the same toggle; any value but low counts as high.
        return value == s.low ? s.high : s.low;
    case setting_step::held:
        // Compared before stepping, so that any value read from the file steps without overflow.
        if (up)
            return value > s.high - s.step_size ? s.high : value + s.step_size;
        return value < s.low + s.step_size ? s.low : value - s.step_size;
    }
    return value;
}

static void draw_black() {
    fill_screen(map_color(0, 0, 0));
}

static void leave_settings_menu() {
    wait_release();
    present_frame(draw_black, 2);
}

void apply_menu_settings() {
    bool restart = false;
    for (const setting &s : SETTINGS) {
        // A rule set toggled back and forth counts as unchanged.
        restart |= s.restarts_game && menu_settings.*s.field != game_state.*s.field;
        game_state.*s.field = menu_settings.*s.field;
    }
    // CPU vs CPU hands cpu_side from side to side; in every other mode the computer is North.
    if (game_state.game_mode != MODE_CPU_CPU)
        game_state.cpu_side = NORTH;
    // One apply starts one game at most.
    if (restart)
        new_game();
    put_settings_to_work();
}

// main_loop takes the screenshot once the menu has gone, so that it shows the board.
static menu_outcome request_screenshot() {
    game_state.screenshot_requested = 1;
    apply_menu_settings();
    return menu_outcome::leave;
}

static menu_outcome open_help() {
    help_viewer();
    return menu_outcome::stay_after_help;
}

static menu_outcome start_new_game() {
    apply_menu_settings();
    new_game();
    // Applied again, as the other leaving items do; by then only set_cpu_clock has anything to do.
    apply_menu_settings();
    return menu_outcome::leave;
}

static menu_outcome resign() {
    resign_game();
    apply_menu_settings();
    return menu_outcome::leave;
}

static menu_outcome back_to_game() {
    apply_menu_settings();
    return menu_outcome::leave;
}

static const char *menu_message_text = "";
static uint32_t menu_message_color = 0;

static void draw_menu_with_message() {
    draw_settings_menu();
    print_text_on_backdrop(MENU_MESSAGE_X, MENU_MESSAGE_Y, menu_message_text, menu_message_color);
}

void present_menu_message(const char *text, uint32_t color) {
    menu_message_text = text;
    menu_message_color = color;
    present_frame(draw_menu_with_message);
}

// Held, the button saves again after the message, about once a second.
static menu_outcome save_settings() {
    apply_menu_settings();
    if (save_config() == 0)
        present_menu_message("File saved !", map_color(255, 255, 0));
    else
        present_menu_message(MENU_SAVE_FAILED_TEXT, map_color(255, 0, 0));
    pause_us(MENU_MESSAGE_US);
    return menu_outcome::stay;
}

static menu_outcome ask_to_exit() {
    confirm_prompt();
    return menu_outcome::stay;
}

static constexpr menu_item setting_item(const setting &s) {
    return {s.label, MENU_GREY,    false, s.value_width, &menu_settings,
            s.field, s.value_name, &s,    nullptr,       0};
}

static constexpr menu_item action(const char *label, menu_color color, bool gap_after,
                                  action_fn act) {
    return {label, color, gap_after, 0, nullptr, nullptr, nullptr, nullptr, act, 0};
}

// The settings on their lines, then the actions, in screen order; each line 10 pixels below the
// one before, and 10 more after a gap.
static constexpr std::array<menu_item, MENU_ITEM_COUNT> make_menu_items() {
    std::array<menu_item, MENU_ITEM_COUNT> items{};
    for (int line = 0; line < SETTING_COUNT; ++line)
        items[line] = setting_item(setting_on_menu_line(line));
    // An action that shows the number the next screenshot file takes.
    items[MENU_SCREENSHOT] = {"Save Screenshot : ",
                              MENU_GREY,
                              true,
                              4,
                              &game_state,
                              &game_record::screenshot_index,
                              nullptr,
                              nullptr,
                              request_screenshot,
                              0};
    items[MENU_HELP] = action("Help", MENU_GREEN, true, open_help);
    items[MENU_NEW_GAME] = action("New game", MENU_GREY, false, start_new_game);
    items[MENU_RESIGN_GAME] = action("Resign game", MENU_GREY, false, resign);
    items[MENU_BACK_TO_GAME] = action("Back to game", MENU_GREY, false, back_to_game);
    items[MENU_SAVE_CONFIG] = action("Save config", MENU_GREY, true, save_settings);
    items[MENU_EXIT] = action("Exit", MENU_RED, false, ask_to_exit);
    int y = MENU_FIRST_Y;
    for (menu_item &item : items) {
        item.y = y;
        y += MENU_LINE_PIXELS * (item.gap_after ? 2 : 1);
    }
    return items;
}

static constexpr std::array<menu_item, MENU_ITEM_COUNT> MENU_ITEMS = make_menu_items();

void draw_settings_menu() {
    show_background_picture();
    for (int index = 0; index < MENU_ITEM_COUNT; ++index) {
        const menu_item &item = MENU_ITEMS[index];
        const menu_color shade = index == menu_selection ? MENU_SELECTED : item.color;
        const uint32_t color = map_color(shade.r, shade.g, shade.b);
        print_text_on_backdrop(MENU_LABEL_X, item.y, item.label, color);
        if (item.value_width == 0)
            continue;
        const int32_t value = item.record->*item.field;
        // A value brought to its width always covers the same cells, whatever its length.
        char text[16];
        if (item.value_name)
            std::snprintf(text, sizeof text, "%s", item.value_name(value));
        else
            std::snprintf(text, sizeof text, "%d", value);
        fit_text(text, item.value_width);
        print_text_on_backdrop(MENU_VALUE_X, item.y, text, color);
    }
}

void open_settings_menu() {
    wait_release();
    for (const setting &s : SETTINGS)
        menu_settings.*s.field = game_state.*s.field;
}

static menu_outcome act_on_selected_item(int direction) {
    const menu_item &item = MENU_ITEMS[menu_selection];
    if (item.action)
        return item.action();
    // Any direction but +1 steps down, so the play buttons lower a value.
    int32_t &value = item.record->*item.field;
    value = step_setting(*item.edits, value, direction > 0);
    return menu_outcome::stay;
}

// The value buttons count only when held alone: any other button held with them stops them.
static bool value_direction(button_mask mask, int *direction) {
    if (mask == BUTTON_RIGHT)
        *direction = +1;
    else if (mask == BUTTON_LEFT)
        *direction = -1;
    else if (mask == BUTTON_LCTRL || mask == BUTTON_LALT)
        *direction = 0;
    else
        return false;
    return true;
}

// One reading acted on. Returns 1 once the player has left.
static int act_on_menu_reading(settings_menu_state &state, const button_sample &sample) {
    // A reading with nothing held passes too and clears the accepted mask, so a new press acts.
    if (!accept_reading(state.repeats, sample))
        return 0;
    const button_mask mask = sample.mask;

    if ((mask & BUTTON_QUIT_COMBO) == BUTTON_QUIT_COMBO)
        quit_program(0);

    menu_outcome outcome = menu_outcome::stay;
    int direction = 0;
    if (value_direction(mask, &direction)) {
        outcome = act_on_selected_item(direction);
    } else if (mask & BUTTON_UP) {
        menu_selection = menu_selection <= 0 ? MENU_ITEM_COUNT - 1 : menu_selection - 1;
    } else if (mask & BUTTON_DOWN) {
        menu_selection = menu_selection < MENU_ITEM_COUNT - 1 ? menu_selection + 1 : 0;
    } else if (mask & BUTTON_LSHIFT) {
        outcome = menu_outcome::leave;
    } else if (mask & BUTTON_ESCAPE) {
        apply_menu_settings();
        outcome = menu_outcome::leave;
    }

    // The press that opened the help may act again at once on its return.
    if (outcome == menu_outcome::stay_after_help)
        forget_accepted_mask(state.repeats);
    if (outcome != menu_outcome::leave)
        return 0;
    leave_settings_menu();
    return 1;
}

int settings_menu_pass(settings_menu_state &state) {
    present_frame(draw_settings_menu);
    button_sample sample;
    read_buttons(&sample);
    const int left = act_on_menu_reading(state, sample);
    // Nothing held: the next pass would draw the same menu again, so it waits for an event.
    if (!left && sample.mask == 0)
        wait_for_event();
    return left;
}

int settings_menu() {
    open_settings_menu();
    settings_menu_state state;
    for (;;)
        if (settings_menu_pass(state))
            return 1;
}
