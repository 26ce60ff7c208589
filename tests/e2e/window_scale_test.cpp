// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/game_flow.h"

namespace {

// Checks the window size the game picks for a desktop and a MANCALA_SCALE value, then that an
// enlarged window shows the same pixels as a saved screenshot. The table test gives each case its
// own X server, run folder and game. The ScaledWindow test uses its fixture's server and steers by
// keys, waiting for the expected screen before most of them, so that a press is not lost on the
// wrong view.
struct window_case {
    const char *desktop;
    std::vector<std::string> environment;
    int width, height;
    bool warned;
};

// Each case is its own desktop, so every window is sized from a fresh start.
TEST(DesktopWindow, IsTheLargestFactorUpToThreeThatFitsOrTheOneAskedFor) {
    // A fit leaves room round the window: 960x720 is not expected on 1024x768, nor 640x480 on a
    // desktop of just that size. A valid request ignores the desktop, so 4 gives 1280x960 on
    // 640x480, while 7 and "big" fall back to the automatic size with a warning.
    const window_case cases[] = {
        {"1280x1024x24", {"MANCALA_SCALE="}, 960, 720, false},
        {"1024x768x24", {"MANCALA_SCALE="}, 640, 480, false},
        {"640x480x24", {"MANCALA_SCALE="}, 320, 240, false},
        {"1280x1024x24", {"MANCALA_SCALE=2"}, 640, 480, false},
        {"640x480x24", {"MANCALA_SCALE=4"}, 1280, 960, false},
        {"1024x768x24", {"MANCALA_SCALE=7"}, 640, 480, true},
        {"1280x1024x24", {"MANCALA_SCALE=big"}, 960, 720, true},
    };
    for (const auto &c : cases) {
        // The whole "NAME=value" entry, since the warning quotes it in that form; it must stay
        // first in the list.
        const std::string scale = c.environment.front();
        SCOPED_TRACE(std::string(c.desktop) + " " + scale);
        x_server server;
        ASSERT_TRUE(start_x_server(server, c.desktop)) << "Xvfb did not start";
        const std::string folder = copy_run_folder();
        game_process game;
        ASSERT_TRUE(start_game(game, folder, server.display, c.environment));
        int width = 0, height = 0;
        // EXPECT rather than ASSERT from here on, so a wrong size still reaches the clean-up
        // below. If the window is not found, the sizes stay 0 and fail too.
        EXPECT_TRUE(focus_game_window(game) && read_window_size(game, width, height))
            << stderr_of(game);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        const std::string warning = "mancala: " + scale +
                                    " is not 1, 2, 3 or 4; sizing the "
                                    "window to the desktop\n";
        // The exact comparison also catches stray output in the cases that should be silent.
        EXPECT_EQ(stderr_of(game), c.warned ? warning : "");
        kill_game(game);
        stop_x_server(server);
        remove_folder(folder);
    }
}

// Leaves starting the game to the test, which has to pass MANCALA_SCALE in the environment.
class ScaledWindow : public game_flow {
  protected:
    // Large enough for factor 3, so the factor 2 shows the request was followed.
    void SetUp() override { set_up_on("1280x1024x24"); }

    bool window_menu_shows_selected(const std::string &name) {
        const shown_menu_line &line = menu_line_called(name);
        return window_shows(MENU_LABEL_X, line.y, line.label, SELECTED);
    }

    // Takes coordinates of the 320x240 screen, not of the enlarged window, and captures anew on
    // each try for up to 5 seconds.
    bool window_shows(int x, int y, const std::string &text, rgb colour) {
        return wait_until(
            [&] {
                rgb_image image;
                return capture_scaled_screen(game, FACTOR, image) &&
                       shows_text(image, x, y, text, colour);
            },
            5000);
    }

    static constexpr int FACTOR = 2;
};

TEST_F(ScaledWindow, FactorTwoShowsEveryPixelOfTheScreenshotAsATwoByTwoBlock) {
    ASSERT_TRUE(start_game(game, folder, server.display, {"MANCALA_SCALE=2"}));
    ASSERT_TRUE(focus_game_window(game)) << stderr_of(game);
    press(game, "Return");
    ASSERT_TRUE(window_menu_shows_selected("Back to game"));
    press(game, "Control_L");
    ASSERT_TRUE(window_shows(10, 180, "North 00 South 00", WHITE));
    press(game, "Control_L"); // South plays pit 0, and the computer answers before the menu opens
    press(game, "Escape");
    ASSERT_TRUE(window_menu_shows_selected("Back to game"));
    // The distance comes from the menu's own order, so new lines in between need no change here;
    // "Save Screenshot" must stay above "Back to game".
    press_times("Up", menu_index("Back to game") - menu_index("Save Screenshot"));
    ASSERT_TRUE(window_menu_shows_selected("Save Screenshot"));
    press(game, "Control_L");
    const std::string path = folder + "/scr/screenshot_0.png";
    rgb_image shot;
    // The file can exist before it is completely written, so a failed read is simply tried again.
    ASSERT_TRUE(wait_until([&] { return file_exists(path) && read_test_png(path, shot); }, 15000));
    // count_pixels_apart relies on this size: window pixel (639, 479) reads screenshot pixel (319,
    // 239).
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 240);

    // The board comes back once more after the screenshot; the window then holds the same frame.
    // sdl12-compat widens the 16-bit channels to 8 bits its own way: up to 7 apart.
    const int tolerance = runs_on_sdl12_compat(game) ? 7 : 0;
    int differing = 0;
    rgb_image window;
    const bool same = wait_until(
        [&] {
            // A failed capture gives -1, which cannot pass for a match and shows up in the message
            // below.
            differing = capture_area(game, 320 * FACTOR, 240 * FACTOR, window)
                            ? count_pixels_apart(shot, window, FACTOR, tolerance)
                            : -1;
            return differing == 0;
        },
        5000);
    EXPECT_TRUE(same) << differing << " of 640x480 window pixels differ from the screenshot";
}

} // namespace
