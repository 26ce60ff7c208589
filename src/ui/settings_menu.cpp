// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "ui/settings_menu.h"

#include <array>

#include "game/config_file.h"
#include "gfx/screen.h"
#include "platform/pause.h"
#include "platform/pointer.h"
#include "ui/confirm_prompt.h"
#include "ui/help_viewer.h"

enum class menu_outcome { stay, stay_after_help, leave };

using action_fn = menu_outcome (*)();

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

static void draw_black(const void *) {
    fill_screen(map_color(0, 0, 0));
}

static void leave_settings_menu() {
    wait_release();
    present_frame(draw_black, nullptr, 2);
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

// Held, the button saves again after the message, about once a second (docs/quirks.md).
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

// The actions' lines in screen order, from "Save Screenshot : " on.
static constexpr std::array<action_fn, MENU_ITEM_COUNT - MENU_SCREENSHOT> MENU_ACTIONS = {
    request_screenshot, open_help,     start_new_game, resign,
    back_to_game,       save_settings, ask_to_exit};
static_assert(MENU_ACTIONS.back() != nullptr, "an action for every line after the settings");

void open_settings_menu() {
    wait_release();
    for (const setting &s : SETTINGS)
        menu_settings.*s.field = game_state.*s.field;
}

static menu_outcome act_on_selected_item(int direction) {
    if (menu_selection >= MENU_SCREENSHOT)
        return MENU_ACTIONS[menu_selection - MENU_SCREENSHOT]();
    // Any direction but +1 steps down, so the play buttons lower a value.
    const setting &s = setting_on_menu_line(menu_selection);
    int32_t &value = menu_settings.*s.field;
    value = step_setting(s, value, direction > 0);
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

// What an acted-on button or touch leads to. Returns 1 once the player has left.
static int follow_outcome(settings_menu_state &state, menu_outcome outcome) {
    // The press that opened the help may act again at once on its return.
    if (outcome == menu_outcome::stay_after_help)
        forget_accepted_mask(state.repeats);
    if (outcome != menu_outcome::leave)
        return 0;
    leave_settings_menu();
    return 1;
}

// A touch on a line selects it; on the line already selected it acts as A does.
static int act_on_pointed_line(settings_menu_state &state, screen_point point) {
    const int line = menu_line_at(point);
    if (line < 0)
        return 0;
    state.shown = false;
    if (line != menu_selection) {
        menu_selection = line;
        return 0;
    }
    return follow_outcome(state, act_on_selected_item(0));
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

    return follow_outcome(state, outcome);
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
    screen_point pointed{};
    read_buttons(&sample);
    // A press of the pointer takes the whole reading; a button held with it is read again next.
    const int left = pointer_pressed(&pointed) ? act_on_pointed_line(state, pointed)
                                               : act_on_menu_reading(state, sample);
    // Nothing held and nothing changed: the next pass would draw the same menu again, so it
    // waits for an event.
    if (!left && sample.mask == 0 && state.shown)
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
