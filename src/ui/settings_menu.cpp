// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "ui/settings_menu.h"

#include <array>
#include <cstdio>

#include "device/cpu_clock.h"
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
static constexpr int32_t MENU_CLOCK_STEP_MHZ = 10;

struct menu_color {
    int r, g, b;
};

static constexpr menu_color MENU_SELECTED = {0, 255, 255};
static constexpr menu_color MENU_GREY = {192, 192, 192};
static constexpr menu_color MENU_GREEN = {0, 255, 0};
static constexpr menu_color MENU_RED = {255, 0, 0};

enum class menu_outcome { stay, stay_after_help, leave };

struct menu_item;
// A setting's next value; up is false for every value button but BUTTON_RIGHT.
using step_fn = int32_t (*)(int32_t value, bool up, const menu_item &item);
using action_fn = menu_outcome (*)();
using name_fn = const char *(*)(int32_t value);

struct menu_item {
    const char *label;
    int y;
    menu_color color;            // when not selected
    int value_width;             // 0: the line shows no value
    game_record *record;         // where the value is read, and a setting's is edited
    int32_t game_record::*field; // the value shown and, on a setting's line, the one edited
    name_fn value_name;          // nullptr: the value shows as its number
    int32_t low, high, step;     // the range a setting is stepped within
    step_fn step_value;          // a setting's line: what the value buttons do to it
    action_fn action;            // an action's line: what any value button does
};

// low..high round and round; a value from the file outside the range steps by the same tests.
static int32_t step_round(int32_t value, bool up, const menu_item &item) {
    if (up)
        return value < item.high ? value + item.step : item.low;
    return value <= item.low ? item.high : value - item.step;
}

// Either way the same toggle; any value but low counts as high.
static int32_t step_toggle(int32_t value, bool, const menu_item &item) {
    return value == item.low ? item.high : item.low;
}

// Held at the ends. Compared before stepping, so that any value read from the file steps
// without overflow.
static int32_t step_held(int32_t value, bool up, const menu_item &item) {
    if (up)
        return value > item.high - item.step ? item.high : value + item.step;
    return value < item.low + item.step ? item.low : value - item.step;
}

static void draw_black(const void *) {
    fill_screen(map_color(0, 0, 0));
}

static void leave_settings_menu() {
    wait_release();
    present_frame(draw_black, nullptr, 2);
}

void apply_menu_settings() {
    const bool rules_changed = menu_settings.game_rules != game_state.game_rules;
    const bool stones_changed = menu_settings.init_stones != game_state.init_stones;
    game_state.cpu_clock = menu_settings.cpu_clock;
    game_state.game_mode = menu_settings.game_mode;
    // CPU vs CPU hands cpu_side from side to side; in every other mode the computer is North.
    if (game_state.game_mode != MODE_CPU_CPU)
        game_state.cpu_side = NORTH;
    game_state.game_rules = menu_settings.game_rules;
    game_state.level = menu_settings.level;
    game_state.init_stones = menu_settings.init_stones;
    // A rule set toggled back and forth counts as unchanged; one apply starts one game at most.
    if (stones_changed || rules_changed)
        new_game();
    set_cpu_clock(game_state.cpu_clock);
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

static constexpr menu_item setting(const char *label, int y, int value_width,
                                   int32_t game_record::*field, name_fn value_name, int32_t low,
                                   int32_t high, int32_t step, step_fn step_value) {
    return {label,      y,   MENU_GREY, value_width, &menu_settings, field,
            value_name, low, high,      step,        step_value,     nullptr};
}

static constexpr menu_item action(const char *label, int y, menu_color color, action_fn act) {
    return {label, y, color, 0, nullptr, nullptr, nullptr, 0, 0, 0, nullptr, act};
}

// In screen order, indexed by the MENU_ item numbers. The ranges are those of the settings
// file and the clock.
static constexpr std::array<menu_item, MENU_ITEM_COUNT> MENU_ITEMS = {{
    setting("Game mode       : ", 15, 15, &game_record::game_mode, game_mode_name, MODE_HUMAN_CPU,
            MODE_CPU_CPU, 1, step_round),
    setting("Game rules      : ", 25, 8, &game_record::game_rules, game_rules_name, RULES_AWARI,
            RULES_MANCALA, 1, step_toggle),
    setting("Initial stones  : ", 35, 4, &game_record::init_stones, nullptr, CONFIG_MENU_STONES_MIN,
            CONFIG_MENU_STONES_MAX, 1, step_round),
    setting("Level           : ", 45, 4, &game_record::level, nullptr, CONFIG_LEVEL_MIN,
            CONFIG_LEVEL_MAX, 1, step_round),
    setting("Clock frequency : ", 55, 4, &game_record::cpu_clock, nullptr, CLOCK_MIN_MHZ,
            CLOCK_MAX_MHZ, MENU_CLOCK_STEP_MHZ, step_held),
    // An action that shows the number the next screenshot file takes.
    {"Save Screenshot : ", 65, MENU_GREY, 4, &game_state, &game_record::screenshot_index, nullptr,
     0, 0, 0, nullptr, request_screenshot},
    action("Help", 85, MENU_GREEN, open_help),
    action("New game", 105, MENU_GREY, start_new_game),
    action("Resign game", 115, MENU_GREY, resign),
    action("Back to game", 125, MENU_GREY, back_to_game),
    action("Save config", 135, MENU_GREY, save_settings),
    action("Exit", 155, MENU_RED, ask_to_exit),
}};
static_assert(MENU_ITEMS[MENU_GAME_MODE].field == &game_record::game_mode &&
                  MENU_ITEMS[MENU_GAME_RULES].field == &game_record::game_rules &&
                  MENU_ITEMS[MENU_INIT_STONES].field == &game_record::init_stones &&
                  MENU_ITEMS[MENU_LEVEL].field == &game_record::level &&
                  MENU_ITEMS[MENU_CLOCK].field == &game_record::cpu_clock &&
                  MENU_ITEMS[MENU_SCREENSHOT].action == request_screenshot &&
                  MENU_ITEMS[MENU_HELP].action == open_help &&
                  MENU_ITEMS[MENU_NEW_GAME].action == start_new_game &&
                  MENU_ITEMS[MENU_RESIGN_GAME].action == resign &&
                  MENU_ITEMS[MENU_BACK_TO_GAME].action == back_to_game &&
                  MENU_ITEMS[MENU_SAVE_CONFIG].action == save_settings &&
                  MENU_ITEMS[MENU_EXIT].action == ask_to_exit,
              "the items are in the order of the MENU_ numbers");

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
    for (const menu_item &item : MENU_ITEMS)
        if (item.step_value)
            item.record->*item.field = game_state.*item.field;
}

static menu_outcome act_on_selected_item(int direction) {
    const menu_item &item = MENU_ITEMS[menu_selection];
    if (item.action)
        return item.action();
    // Any direction but +1 steps down, so the play buttons lower a value.
    int32_t &value = item.record->*item.field;
    value = item.step_value(value, direction > 0, item);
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
    // Whatever a button does may change the menu or draw over it.
    if (mask != 0)
        state.shown = false;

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

static void draw_menu_frame(const void *) {
    draw_settings_menu();
}

int settings_menu_pass(settings_menu_state &state) {
    // Only a button acted on changes the menu: until then the frame shown is the same.
    if (!state.shown) {
        present_frame(draw_menu_frame, nullptr);
        state.shown = true;
    }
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
