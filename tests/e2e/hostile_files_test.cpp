// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "e2e/game_flow.h"
#include "support/saved_settings.h"

// The real game in a folder whose files a player has replaced by odd ones: pictures too small
// to be backdrops, a hand-written level past the menu's, FIFOs in place of the settings and the
// help, screenshots left by an earlier run.

namespace {

namespace fs = std::filesystem;

constexpr rgb HELP_TEXT{0, 255, 255};
constexpr rgb YELLOW{255, 255, 0};
constexpr rgba ODD_PICTURE{200, 100, 40, 255};

const std::string DEFAULT_FILE = settings_file_text(settings_with());

bool shows_colour_anywhere(const rgb_image &image, rgba colour) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const rgb p = pixel_of(image, x, y);
            if (std::abs(p.r - colour.r) < 12 && std::abs(p.g - colour.g) < 12 &&
                std::abs(p.b - colour.b) < 12)
                return true;
        }
    return false;
}

class HostileFiles : public game_flow {
  protected:
    void quit_with_the_chord() {
        press_together(game, {"Return", "Tab", "BackSpace"});
        EXPECT_EQ(wait_for_exit(game, 10000), 0);
        EXPECT_EQ(stderr_of(game), "");
    }

    // Opens the help from the menu's first screen ("Back to game" highlighted).
    void open_help() {
        ASSERT_TRUE(select_menu_item("Help"));
        press(game, "Control_L");
    }

    // The menu and the help over pictures that cannot serve as backdrops: both on black, the
    // pictures never shown, and the game goes on.
    void check_menu_and_help_on_black() {
        start();
        press(game, "Return");
        ASSERT_TRUE(menu_shows_selected("Back to game"));
        ASSERT_TRUE(screen_shows([](const rgb_image &s) {
            return menu_label_shows(s, "Game mode", GREY) &&
                   !shows_colour_anywhere(s, ODD_PICTURE) && pixel_of(s, 300, 230).r == 0;
        }));
        open_help();
        std::string first_line = read_text_file(in_folder("help.txt"));
        first_line = first_line.substr(0, first_line.find('\n'));
        ASSERT_TRUE(screen_shows([&](const rgb_image &s) {
            return shows_text(s, 0, 0, first_line, HELP_TEXT) &&
                   !shows_colour_anywhere(s, ODD_PICTURE);
        }));
        press(game, "Escape");
        ASSERT_TRUE(menu_shows_selected("Help"));
        quit_with_the_chord();
    }
};

TEST_F(HostileFiles, BackdropsSmallerThanTheScreenLeaveTheMenuAndTheHelpOnBlack) {
    auto plain = [](int, int) { return ODD_PICTURE; };
    ASSERT_TRUE(write_test_png(in_folder("background.png"), 100, 60, plain));
    ASSERT_TRUE(write_test_png(in_folder("help.png"), 320, 1, plain));
    check_menu_and_help_on_black();
}

TEST_F(HostileFiles, APalettisedBackdropLeavesTheMenuAndTheHelpOnBlack) {
    auto plain = [](int, int) { return ODD_PICTURE; };
    ASSERT_TRUE(write_test_png_in_format(in_folder("background.png"), 320, 240,
                                         PNG_COLOR_TYPE_PALETTE, plain));
    ASSERT_TRUE(write_test_png(in_folder("help.png"), 1, 1, plain));
    check_menu_and_help_on_black();
}

// A level of 15 once froze the first computer turn for hours; it is now played, shown and
// saved as 10.
TEST_F(HostileFiles, AHandWrittenLevelOfFifteenIsPlayedAsTen) {
    {
        std::FILE *file = std::fopen(in_folder("mancala.cfg").c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("mancala_level=15\n", file);
        std::fclose(file);
    }
    start();
    press(game, "Return");
    ASSERT_TRUE(screen_shows([](const rgb_image &s) {
        return menu_label_shows(s, "Back to game", SELECTED) &&
               menu_value_shows(s, "Level", "10  ", GREY);
    }));
    press(game, "Control_L");
    ASSERT_TRUE(screen_shows([](const rgb_image &s) {
        return shows_text(s, 10, 180, "North 00 South 00", {255, 255, 255});
    }));
    press(game, "Control_L"); // South plays pit 0; then the computer searches ten plies deep

    board_pictures pictures;
    ASSERT_TRUE(load_board_pictures(folder, pictures));
    const bool answered = screen_shows(
        [&](const rgb_image &s) {
            const std::array<int, 12> pits = read_pits(s, pictures);
            int north_empty = 0;
            for (int pit = 6; pit < 12; ++pit)
                north_empty += pits[pit] == 0;
            return pits[0] == 0 && north_empty == 1 && shows_text(s, 10, 30, "South to play", CYAN);
        },
        60000);
    ASSERT_TRUE(answered) << "the computer did not answer";

    press(game, "Escape");
    ASSERT_TRUE(menu_shows_selected("Back to game"));
    ASSERT_TRUE(select_menu_item("Save config"));
    press(game, "Control_L");
    ASSERT_TRUE(wait_until(
        [&] {
            return read_text_file(in_folder("mancala.cfg")) ==
                   settings_file_text(settings_with({{&game_record::level, 10}}));
        },
        5000))
        << read_text_file(in_folder("mancala.cfg"));
    quit_with_the_chord();
}

// A FIFO once held the start-up on the splash, and the help with the quit buttons: both now
// count as missing, and a save puts a plain file in the settings' place.
TEST_F(HostileFiles, FifosInPlaceOfTheSettingsAndTheHelpCountAsMissing) {
    ASSERT_EQ(mkfifo(in_folder("mancala.cfg").c_str(), 0644), 0);
    fs::remove(in_folder("help.txt"));
    ASSERT_EQ(mkfifo(in_folder("help.txt").c_str(), 0644), 0);
    start();
    press(game, "Return");
    ASSERT_TRUE(screen_shows([](const rgb_image &s) {
        return menu_label_shows(s, "Back to game", SELECTED) &&
               menu_value_shows(s, "Game mode", "Human vs CPU", GREY) &&
               menu_value_shows(s, "Level", "1", GREY);
    }));

    ASSERT_TRUE(select_menu_item("Save config"));
    press(game, "Control_L");
    ASSERT_TRUE(screen_shows(
        [](const rgb_image &s) { return shows_text(s, 140, 100, "File saved !", YELLOW); }));
    ASSERT_TRUE(fs::is_regular_file(in_folder("mancala.cfg")));
    EXPECT_EQ(read_text_file(in_folder("mancala.cfg")), DEFAULT_FILE);

    ASSERT_TRUE(select_menu_item("Back to game"));
    open_help();
    ASSERT_TRUE(screen_shows(
        [](const rgb_image &s) { return shows_text(s, 0, 0, "no help file found !", HELP_TEXT); }));
    quit_with_the_chord();
}

// The first screenshot of a run follows the newest one left by the run before, instead of
// overwriting screenshot_0.png.
TEST_F(HostileFiles, TheFirstScreenshotOfARunFollowsTheNewestOfTheLastRun) {
    const time_t now = std::time(nullptr);
    for (int n = 0; n <= 3; ++n) {
        const std::string path = in_folder("scr/screenshot_" + std::to_string(n) + ".png");
        ASSERT_TRUE(write_test_png(path, 320, 240, [](int, int) { return ODD_PICTURE; }));
        const timespec times[2] = {{now - 100 + 10 * n, 0}, {now - 100 + 10 * n, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    const std::string first_before = read_text_file(in_folder("scr/screenshot_0.png"));
    start();
    press(game, "Return");
    ASSERT_TRUE(menu_shows_selected("Back to game"));
    ASSERT_TRUE(screen_shows(
        [](const rgb_image &s) { return menu_value_shows(s, "Save Screenshot", "4", GREY); }));
    ASSERT_TRUE(select_menu_item("Save Screenshot"));
    press(game, "Control_L");
    rgb_image shot;
    ASSERT_TRUE(
        wait_until([&] { return read_test_png(in_folder("scr/screenshot_4.png"), shot); }, 15000));
    EXPECT_TRUE(shows_text(shot, 10, 30, "South to play", CYAN));
    EXPECT_EQ(read_text_file(in_folder("scr/screenshot_0.png")), first_before);

    press(game, "Escape");
    ASSERT_TRUE(screen_shows(
        [](const rgb_image &s) { return menu_value_shows(s, "Save Screenshot", "5", SELECTED); }));
    quit_with_the_chord();
}

} // namespace
