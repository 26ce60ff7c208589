#include "ui/settings_menu.h"

#include <array>
#include <cstdio>

#include "device/cpu_clock.h"
#include "game/config_file.h"
#include "game/game_state.h"
#include "gfx/font.h"
#include "gfx/pictures.h"
#include "gfx/screen.h"
#include "platform/pause.h"
#include "ui/confirm_prompt.h"
#include "ui/fit_text.h"
#include "ui/help_viewer.h"

int menu_selection = MENU_BACK_TO_GAME;
int menu_mode = 0;
int menu_rules = 0;
int menu_stones = 0;
int menu_level = 0;
int menu_clock = 0;

static constexpr int MENU_LABEL_X = 10;
static constexpr int MENU_VALUE_X = 130;
static constexpr int MENU_MESSAGE_X = 140;
static constexpr int MENU_MESSAGE_Y = 100;

struct menu_line {
    const char *label;
    int y;
    int value_width; // 0: the item shows no value
};

static constexpr std::array<menu_line, MENU_ITEM_COUNT> MENU_LINES = {{
    {"Game mode       : ", 15, 15},
    {"Game rules      : ", 25, 8},
    {"Initial stones  : ", 35, 4},
    {"Level           : ", 45, 4},
    {"Clock frequency : ", 55, 4},
    {"Save Screenshot : ", 65, 4},
    {"Help", 85, 0},
    {"New game", 105, 0},
    {"Resign game", 115, 0},
    {"Back to game", 125, 0},
    {"Save config", 135, 0},
    {"Exit", 155, 0},
}};

static uint32_t line_color(int item) {
    if (item == menu_selection)
        return map_color(0, 255, 255);
    if (item == MENU_EXIT)
        return map_color(255, 0, 0);
    if (item == MENU_HELP)
        return map_color(0, 255, 0);
    return map_color(192, 192, 192);
}

static const char *mode_name(int mode) {
    if (mode == 0)
        return "Human vs CPU";
    if (mode == 1)
        return "Human vs Human";
    return "CPU vs CPU";
}

static void format_value(int item, char *buffer, size_t size) {
    switch (item) {
    case MENU_GAME_MODE:
        std::snprintf(buffer, size, "%s", mode_name(menu_mode));
        break;
    case MENU_GAME_RULES:
        std::snprintf(buffer, size, "%s", menu_rules == 0 ? "Awari" : "Mancala");
        break;
    case MENU_INIT_STONES:
        std::snprintf(buffer, size, "%d", menu_stones);
        break;
    case MENU_LEVEL:
        std::snprintf(buffer, size, "%d", menu_level);
        break;
    case MENU_CLOCK:
        std::snprintf(buffer, size, "%d", menu_clock);
        break;
    default:
        std::snprintf(buffer, size, "%d", game_state.screenshot_index);
        break;
    }
}

void draw_settings_menu() {
    show_background_picture();
    for (int item = 0; item < MENU_ITEM_COUNT; ++item) {
        const menu_line &line = MENU_LINES[item];
        const uint32_t color = line_color(item);
        print_text_on_backdrop(MENU_LABEL_X, line.y, line.label, color);
        if (line.value_width == 0)
            continue;
        // A value brought to its width always covers the same cells, whatever its length.
        char value[16];
        format_value(item, value, sizeof value);
        fit_text(value, line.value_width);
        print_text_on_backdrop(MENU_VALUE_X, line.y, value, color);
    }
}

void apply_menu_settings() {
    game_state.cpu_clock = menu_clock;
    if (menu_mode != game_state.game_mode)
        game_state.game_mode = menu_mode;
    bool rules_changed = false;
    if (menu_rules != game_state.game_rules) {
        game_state.game_rules = menu_rules;
        rules_changed = true;
    }
    if (menu_level != game_state.level)
        game_state.level = menu_level;
    if (menu_stones != game_state.init_stones) {
        game_state.init_stones = menu_stones;
        new_game();
    } else if (rules_changed) {
        new_game();
    }
    set_cpu_clock(game_state.cpu_clock);
}

void open_settings_menu() {
    wait_release();
    menu_mode = game_state.game_mode;
    menu_rules = game_state.game_rules;
    menu_stones = game_state.init_stones;
    menu_level = game_state.level;
    menu_clock = game_state.cpu_clock;
}

enum class menu_outcome { stay, stay_after_help, leave };

// low..high round and round; a value from the file outside the range steps by the same tests.
static int step_round(int value, bool up, int low, int high) {
    if (up)
        return value < high ? value + 1 : low;
    return value <= low ? high : value - 1;
}

// Any direction but +1 steps down, so the play buttons lower a value.
static void step_selected_value(int direction) {
    const bool up = direction > 0;
    switch (menu_selection) {
    case MENU_GAME_MODE:
        menu_mode = step_round(menu_mode, up, 0, 2);
        break;
    case MENU_GAME_RULES:
        menu_rules = menu_rules == 0 ? 1 : 0;
        break;
    case MENU_INIT_STONES:
        menu_stones = step_round(menu_stones, up, 4, 8);
        break;
    case MENU_LEVEL:
        menu_level = step_round(menu_level, up, 1, 10);
        break;
    case MENU_CLOCK:
        // Compared before stepping, so that any value read from the file steps without overflow.
        if (up)
            menu_clock = menu_clock > 420 ? 430 : menu_clock + 10;
        else
            menu_clock = menu_clock < 170 ? 160 : menu_clock - 10;
        break;
    default:
        break;
    }
}

static void save_config_with_message() {
    apply_menu_settings();
    const bool saved = save_config() == 0;
    draw_settings_menu();
    print_text_on_backdrop(MENU_MESSAGE_X, MENU_MESSAGE_Y,
                           saved ? "File saved !" : MENU_SAVE_FAILED_TEXT,
                           saved ? map_color(255, 255, 0) : map_color(255, 0, 0));
    flip_screen();
    pause_us(MENU_MESSAGE_US);
}

static menu_outcome act_on_selected_item(int direction) {
    switch (menu_selection) {
    case MENU_SCREENSHOT:
        game_state.screenshot_requested = 1;
        apply_menu_settings();
        return menu_outcome::leave;
    case MENU_HELP:
        help_viewer();
        return menu_outcome::stay_after_help;
    case MENU_NEW_GAME:
        apply_menu_settings();
        new_game();
        // Leaving applies once more; by then only set_cpu_clock has anything to do.
        apply_menu_settings();
        return menu_outcome::leave;
    case MENU_RESIGN_GAME:
        resign_game();
        apply_menu_settings();
        return menu_outcome::leave;
    case MENU_BACK_TO_GAME:
        apply_menu_settings();
        return menu_outcome::leave;
    case MENU_SAVE_CONFIG:
        save_config_with_message();
        return menu_outcome::stay;
    case MENU_EXIT:
        confirm_prompt();
        return menu_outcome::stay;
    default:
        step_selected_value(direction);
        return menu_outcome::stay;
    }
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

static void leave_settings_menu() {
    wait_release();
    for (int i = 0; i < 2; ++i) {
        fill_screen(map_color(0, 0, 0));
        flip_screen();
    }
}

// One reading acted on. Returns 1 once the player has left.
static int act_on_menu_reading(settings_menu_state &state, const button_sample &sample) {
    // A reading with nothing held passes too and clears the accepted mask, so a new press acts.
    if (is_repeat(sample, state.accepted_mask, state.accepted_time_us, MENU_REPEAT_US))
        return 0;
    state.accepted_time_us = sample.time_us;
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

    state.accepted_mask = outcome == menu_outcome::stay_after_help ? 0 : mask;
    if (outcome != menu_outcome::leave)
        return 0;
    leave_settings_menu();
    return 1;
}

int settings_menu_pass(settings_menu_state &state) {
    draw_settings_menu();
    flip_screen();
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
