// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "e2e/game_flow.h"

namespace {

// The game started by its path from an empty working folder.
class StartedByPath : public game_flow {
  protected:
    void SetUp() override {
        game_flow::SetUp();
        // mkdtemp overwrites the six X's in place, so it needs this writable string, and the
        // folder's real name can be copied only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "mancala-cwd-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        working_folder = pattern;
    }
    void TearDown() override {
        game_flow::TearDown();
        remove_folder(working_folder);
    }

    std::string working_folder;
};

// The top band of the menu holds no text: it shows the background picture, or black without it.
bool shows_background_picture(const rgb_image &image, const rgb_image &background) {
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 320; ++x) {
            const rgb want = pixel_of(background, x, y), got = pixel_of(image, x, y);
            // The 16-bit screen drops low bits: red and blue move in steps of 8, green in steps of
            // 4. A red of 255 is kept as 31 and reads back as 248 or 255, depending on the SDL in
            // use; both pass.
            if (std::abs(want.r - got.r) > 8 || std::abs(want.g - got.g) > 4 ||
                std::abs(want.b - got.b) > 8)
                return false;
        }
    return true;
}

TEST_F(StartedByPath, FromAnotherFolderTheGameFindsItsPicturesAndKeepsItsFilesBesideIt) {
    rgb_image background;
    ASSERT_TRUE(read_test_png(folder + "/background.png", background));
    ASSERT_TRUE(start_game_from(game, folder, working_folder, server.display));
    ASSERT_TRUE(focus_game_window(game)) << stderr_of(game);
    press(game, "Return");
    ASSERT_TRUE(menu_shows_selected("Back to game"));
    // The working folder is empty, so a game that looked there for background.png would show black
    // here.
    EXPECT_TRUE(
        screen_shows([&](const rgb_image &s) { return shows_background_picture(s, background); }));

    ASSERT_TRUE(select_menu_item("Save config"));
    press(game, "Control_L");
    EXPECT_TRUE(wait_until([&] { return file_exists(folder + "/mancala.cfg"); }, 5000));

    ASSERT_TRUE(select_menu_item("Back to game"));
    press(game, "Control_L");
    // Waiting for the board makes sure that the Escape below is pressed in play, where it opens
    // the menu.
    ASSERT_TRUE(screen_shows([](const rgb_image &s) {
        return shows_text(s, 10, 180, "North 00 South 00", WHITE);
    })) << stderr_of(game);

    press(game, "Escape");
    ASSERT_TRUE(menu_shows_selected("Back to game"));
    ASSERT_TRUE(select_menu_item("Save Screenshot"));
    press(game, "Control_L");
    EXPECT_TRUE(wait_until([&] { return file_exists(folder + "/scr/screenshot_0.png"); }, 15000));

    // Checked only after both files have appeared beside the game: earlier, their absence here
    // could just mean that nothing was written yet.
    EXPECT_FALSE(file_exists(working_folder + "/mancala.cfg"));
    EXPECT_FALSE(file_exists(working_folder + "/scr"));
    press(game, "Escape"); // the three buttons quit from the menu, not from play
    ASSERT_TRUE(menu_shows_selected("Save Screenshot"));
    press_together(game, {"Return", "Tab", "BackSpace"});
    EXPECT_EQ(wait_for_exit(game, 10000), 0);
    // Read after the exit, so that messages written while quitting count too.
    EXPECT_EQ(stderr_of(game), "");
}

} // namespace
