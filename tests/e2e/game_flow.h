// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "e2e/game_session.h"
#include "e2e/screen_reading.h"
#include "support/menu_lines.h"

constexpr rgb SELECTED{0, 255, 255};
constexpr rgb GREY{192, 192, 192};
constexpr rgb WHITE{255, 255, 255};
constexpr rgb CYAN{0, 240, 240};

// The menu's line called name (support/menu_lines.h) in color.
inline bool menu_label_shows(const rgb_image &s, const std::string &name, rgb color) {
    const shown_menu_line &line = menu_line_called(name);
    return shows_text(s, MENU_LABEL_X, line.y, line.label, color);
}

// value as the line shows it, brought to its width with blanks ("10  ").
inline bool menu_value_shows(const rgb_image &s, const std::string &name, const std::string &value,
                             rgb color) {
    return shows_text(s, MENU_VALUE_X, menu_line_called(name).y, value, color);
}

// One real game under its own X server, in a fresh copy of the run folder.
class game_flow : public ::testing::Test {
  protected:
    void SetUp() override { set_up_on("320x240x24"); }
    // A desktop of another size ("WxHxDEPTH"), for the window's own size.
    void set_up_on(const std::string &desktop) {
        ASSERT_TRUE(start_x_server(server, desktop)) << "Xvfb did not start";
        folder = copy_run_folder();
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override {
        kill_game(game);
        stop_x_server(server);
        remove_folder(folder);
    }

    void start() {
        ASSERT_TRUE(start_game(game, folder, server.display));
        ASSERT_TRUE(focus_game_window(game)) << "no game window; stderr: " << stderr_of(game);
    }

    bool screen_shows(const std::function<bool(const rgb_image &)> &test, int timeout_ms = 5000) {
        return wait_for_screen(game, test, timeout_ms);
    }

    std::string in_folder(const std::string &name) const { return folder + "/" + name; }

    // The menu with the line called name highlighted ("Back to game" when it first shows).
    bool menu_shows_selected(const std::string &name) {
        return screen_shows(
            [&](const rgb_image &s) { return menu_label_shows(s, name, SELECTED); });
    }

    bool menu_shows_value(const std::string &name, const std::string &value, rgb color) {
        return screen_shows(
            [&](const rgb_image &s) { return menu_value_shows(s, name, value, color); });
    }

    // Moves the menu's highlight from the line it is on to the line called name, by Down or Up,
    // whichever is the shorter way round, and waits until that line shows it.
    bool select_menu_item(const std::string &name) {
        const int lines = shown_menu_line_count();
        int from = -1;
        const bool found = screen_shows([&](const rgb_image &s) {
            for (int i = 0; i < lines; ++i)
                if (menu_label_shows(s, shown_menu_lines()[i].name, SELECTED))
                    from = i;
            return from >= 0;
        });
        if (!found)
            return false;
        const int down = (menu_index(name) - from + lines) % lines;
        if (down <= lines / 2)
            press_times("Down", down);
        else
            press_times("Up", lines - down);
        return menu_shows_selected(name);
    }

    bool board_shows_score(const char *score) {
        return screen_shows(
            [&](const rgb_image &s) { return shows_text(s, 10, 180, score, WHITE); });
    }

    void press_times(const std::string &key, int times) {
        for (int i = 0; i < times; ++i)
            press(game, key);
    }

    // From the board: the menu's "Save Screenshot", and screenshot n read back once written.
    bool save_screenshot_from_the_board(int n, rgb_image &image) {
        press(game, "Escape");
        if (!menu_shows_selected("Back to game") || !select_menu_item("Save Screenshot"))
            return false;
        press(game, "Control_L");
        return read_screenshot(n, image);
    }

    // Waits for screenshot n to be written whole and reads it.
    bool read_screenshot(int n, rgb_image &image) {
        const std::string path = folder + "/scr/screenshot_" + std::to_string(n) + ".png";
        return wait_until([&] { return file_exists(path) && read_test_png(path, image); }, 15000);
    }

    x_server server;
    std::string folder;
    game_process game;
};
