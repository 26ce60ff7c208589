// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

// Run by tests/package/check_package.sh with the package installed: the game started by its
// name, as a desktop user starts it, from an empty folder, with the empty home
// MANCALA_INSTALLED_HOME names (kept afterwards, so that the script can see the user's files
// outlive the package).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/game_flow.h"
#include "support/saved_settings.h"

namespace {

namespace fs = std::filesystem;

// Starts the installed program by its bare name with HOME set to a prepared empty home, drives its
// menus with key presses, and checks which files the run leaves behind. SetUp takes the home from
// the environment and makes a separate working folder; start_by_name and quit then bracket each
// run. The test runs the game twice on the same home: the first run saves a level and a
// screenshot, the second must show that level again and add nothing. The working folder must stay
// empty throughout and is removed afterwards, while the home is left in place.
std::string make_temp_folder(const char *name) {
    std::string pattern = (fs::temp_directory_path() / name).string() + "-XXXXXX";
    // mkdtemp overwrites the six X's in place, so pattern must be writable and holds the real path
    // afterwards. Failure gives an empty string, which SetUp asserts against.
    return mkdtemp(pattern.data()) ? pattern : "";
}

// Every file and folder under root, relative to it, sorted.
std::vector<std::string> tree_of(const std::string &root) {
    std::vector<std::string> names;
    for (const auto &entry : fs::recursive_directory_iterator(root))
        names.push_back(fs::relative(entry.path(), root).string());
    // The iterator visits entries in no specified order; sorting makes two trees comparable as
    // plain vectors.
    std::sort(names.begin(), names.end());
    return names;
}

mode_t mode_of(const std::string &path) {
    struct stat status {};
    // The mask drops the file type and keeps the permission, set-id and sticky bits. A failed stat
    // gives 0, which looks like a folder with no permissions, so the tree comparison is what
    // proves that a folder exists.
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class InstalledGame : public game_flow {
  protected:
    void SetUp() override {
        game_flow::SetUp();
        const char *given = std::getenv("MANCALA_INSTALLED_HOME");
        ASSERT_TRUE(given && *given) << "MANCALA_INSTALLED_HOME names no home";
        home = given;
        ASSERT_TRUE(tree_of(home).empty()) << home << " is not empty";
        working_folder = make_temp_folder("mancala-cwd");
        ASSERT_FALSE(working_folder.empty());
    }
    void TearDown() override {
        game_flow::TearDown();
        remove_folder(working_folder);
    }

    void start_by_name() {
        // Empty XDG values count as unset, so the game falls back on the home's folders.
        ASSERT_TRUE(start_program(game, "mancala-awari", folder, working_folder, server.display,
                                  {"HOME=" + home, "XDG_CONFIG_HOME=", "XDG_DATA_HOME=",
                                   "PATH=/usr/games:/usr/bin:/bin"}));
        ASSERT_TRUE(focus_game_window(game)) << "no game window; stderr: " << stderr_of(game);
        // Return opens the menu on "Back to game", the known position from which the caller moves
        // to other items.
        press(game, "Return");
        ASSERT_TRUE(menu_shows_selected("Back to game")) << stderr_of(game);
    }

    void quit() {
        // The menu must be open when this is called. Besides exit status 0 within 10 seconds, the
        // run must have written nothing to stderr, so even a harmless warning fails the test.
        press_together(game, {"Return", "Tab", "BackSpace"});
        EXPECT_EQ(wait_for_exit(game, 10000), 0);
        EXPECT_EQ(stderr_of(game), "");
    }

    std::string home, working_folder;
};

TEST_F(InstalledGame, SavesIntoTheUsersFoldersAndReadsTheSettingBackAtTheNextStart) {
    start_by_name();
    ASSERT_TRUE(select_menu_item("Level"));
    press(game, "Right"); // 2
    ASSERT_TRUE(menu_shows_value("Level", "2", SELECTED));
    ASSERT_TRUE(select_menu_item("Save config"));
    press(game, "Control_L");
    const std::string config = home + "/.config/mancala-awari/mancala.cfg";
    const std::string expected = settings_file_text(settings_with({{&game_record::level, 2}}));
    // The key press does not wait for the save, so the file is polled. The whole text is compared:
    // a half-written file just fails to match yet, and a change to a setting other than the level
    // would never match.
    ASSERT_TRUE(wait_until([&] { return read_text_file(config) == expected; }, 5000))
        << read_text_file(config);

    ASSERT_TRUE(select_menu_item("Save Screenshot"));
    press(game, "Control_L");
    const std::string shot = home + "/.local/share/mancala-awari/scr/screenshot_0.png";
    rgb_image image;
    ASSERT_TRUE(wait_until([&] { return read_test_png(shot, image); }, 15000));
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 240);
    press(game, "Escape"); // the three buttons quit from the menu, not from play
    ASSERT_TRUE(menu_shows_selected("Save Screenshot"));
    quit();

    // Listed in the sorted order tree_of returns, where a folder comes before its contents.
    const std::vector<std::string> landed = {".config",
                                             ".config/mancala-awari",
                                             ".config/mancala-awari/mancala.cfg",
                                             ".local",
                                             ".local/share",
                                             ".local/share/mancala-awari",
                                             ".local/share/mancala-awari/scr",
                                             ".local/share/mancala-awari/scr/screenshot_0.png"};
    EXPECT_EQ(tree_of(home), landed);
    for (const char *made : {".config", ".config/mancala-awari", ".local", ".local/share",
                             ".local/share/mancala-awari", ".local/share/mancala-awari/scr"}) {
        SCOPED_TRACE(made);
        // Group and others must have no access: 0700 & 0077 is 0, whereas 0755 & 0077 would leave
        // 0055.
        EXPECT_EQ(mode_of(home + "/" + made) & 0077, 0u);
    }
    EXPECT_TRUE(tree_of(working_folder).empty());

    start_by_name();
    // The value is grey here because the menu has just opened on "Back to game", so Level is not
    // the selected item.
    EXPECT_TRUE(menu_shows_value("Level", "2", GREY));
    quit();
    EXPECT_TRUE(tree_of(working_folder).empty());
    EXPECT_EQ(tree_of(home), landed);
}

} // namespace
