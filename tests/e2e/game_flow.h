// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "e2e/game_session.h"
#include "e2e/screen_reading.h"

constexpr rgb SELECTED{0, 255, 255};
constexpr rgb GREY{192, 192, 192};
constexpr rgb WHITE{255, 255, 255};
constexpr rgb CYAN{0, 240, 240};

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

    // The menu with "Back to game" (or another line) highlighted.
    bool menu_shows_selected(int line_y, const char *label) {
        return screen_shows(
            [&](const rgb_image &s) { return shows_text(s, 10, line_y, label, SELECTED); });
    }

    bool board_shows_score(const char *score) {
        return screen_shows(
            [&](const rgb_image &s) { return shows_text(s, 10, 180, score, WHITE); });
    }

    void press_times(const std::string &key, int times) {
        for (int i = 0; i < times; ++i)
            press(game, key);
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
