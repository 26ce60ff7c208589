// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "game/config_file.h"
#include "game/game_state.h"
#include "platform/save_places.h"
#include "support/save_places_guard.h"
#include "support/saved_settings.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Checks where settings and screenshots go once the game is installed, and that the folders on the
// way are made when needed. installed_save_places turns the home, config and data folders into a
// save_places value, a save_places_guard puts that value in use for one test, and
// make_folders_for, save_config and load_config then work from it. A missing or relative home
// leaves a path empty unless its own folder is given as an absolute path.
TEST(InstalledSavePlaces, FollowTheDesktopsFoldersAndIgnoreRelativeOnes) {
    const struct {
        const char *what;
        const char *home, *config_home, *data_home;
        const char *config_path, *screenshot_folder;
    } cases[] = {
        {"defaults under home", "/home/ann", nullptr, nullptr,
         "/home/ann/.config/mancala-awari/mancala.cfg", "/home/ann/.local/share/mancala-awari/scr"},
        {"both folders given", "/home/ann", "/cfg", "/data", "/cfg/mancala-awari/mancala.cfg",
         "/data/mancala-awari/scr"},
        {"empty values count as unset", "/home/ann", "", "",
         "/home/ann/.config/mancala-awari/mancala.cfg", "/home/ann/.local/share/mancala-awari/scr"},
        {"relative values count as unset", "/home/ann", "cfg", "./data",
         "/home/ann/.config/mancala-awari/mancala.cfg", "/home/ann/.local/share/mancala-awari/scr"},
        {"no home, folders given", nullptr, "/cfg", "/data", "/cfg/mancala-awari/mancala.cfg",
         "/data/mancala-awari/scr"},
        {"no home and nothing given", nullptr, nullptr, nullptr, "", ""},
        {"a relative home", "ann", nullptr, nullptr, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const save_places places = installed_save_places(c.home, c.config_home, c.data_home);
        EXPECT_EQ(places.config_path, c.config_path);
        EXPECT_EQ(places.screenshot_folder, c.screenshot_folder);
        EXPECT_TRUE(places.creates_folders);
    }
}

// Gives the permission bits without the file type, or 0 when stat fails, so a folder that was
// never made cannot match the 0700 or 0755 expected below.
mode_t mode_of(const std::string &path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(MakeFoldersFor, InstalledMakesTheMissingFoldersPrivateAndLeavesTheOthers) {
    const temp_dir dir;
    fs::create_directory(dir.path() + "/home");
    // Set outright because create_directory is subject to the umask; 0755 differs from the 0700 of
    // new folders, so a change to this existing one would show.
    chmod((dir.path() + "/home").c_str(), 0755);
    const save_places_guard installed(
        installed_save_places((dir.path() + "/home").c_str(), nullptr, nullptr));
    // Under this mask a folder asked for with 0777 would end up 0755, so finding 0700 shows that
    // the private mode was requested. The mask belongs to the whole process and is put back right
    // after the call.
    const mode_t old_mask = umask(022);
    EXPECT_TRUE(
        make_folders_for(dir.path() + "/home/.local/share/mancala-awari/scr/screenshot_0.png"));
    umask(old_mask);
    for (const char *folder :
         {"/home/.local", "/home/.local/share", "/home/.local/share/mancala-awari",
          "/home/.local/share/mancala-awari/scr"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(mode_of(dir.path() + folder), 0700u);
    }
    EXPECT_EQ(mode_of(dir.path() + "/home"), 0755u);
    EXPECT_FALSE(fs::exists(dir.path() + "/home/.local/share/mancala-awari/scr/screenshot_0.png"));

    dir.write_file("home/.config", "a file where a folder should be");
    EXPECT_FALSE(make_folders_for(dir.path() + "/home/.config/mancala-awari/mancala.cfg"));
    EXPECT_FALSE(make_folders_for("/screenshot_0.png")); // no folder known: nothing at the root
}

// Having nothing to make still counts as success, so a caller can go on to write its file; a
// missing scr folder is left missing.
TEST(MakeFoldersFor, InItsOwnFolderTheGameMakesNoFolder) {
    const temp_dir dir;
    EXPECT_FALSE(save_places_in_use.creates_folders);
    EXPECT_TRUE(make_folders_for("./scr/screenshot_0.png"));
    EXPECT_FALSE(dir.exists("scr"));
}

TEST(SaveConfig, InstalledMakesTheConfigFolderAndIsReadBackFromIt) {
    const temp_dir dir;
    const std::string config_home = dir.path() + "/config";
    // The config folder is given, so the home that does not exist plays no part in the config
    // path.
    const save_places_guard installed(
        installed_save_places("/nonexistent", config_home.c_str(), nullptr));
    game_state = {};
    game_state.cpu_clock = 250;
    game_state.level = 6;
    game_state.init_stones = 5;
    EXPECT_EQ(save_config(), 0);
    EXPECT_EQ(dir.read_file("config/mancala-awari/mancala.cfg"), settings_file_text(game_state));
    EXPECT_FALSE(dir.exists("mancala.cfg"));

    // Clears the settings first, so the values checked below can only have come from the file.
    game_state = {};
    load_config();
    EXPECT_EQ(game_state.cpu_clock, 250);
    EXPECT_EQ(game_state.level, 6);
    EXPECT_EQ(game_state.init_stones, 5);
}

// With no folder known the config path is empty, and save_config reports that by returning 1.
// Counting the entries of the working folder also catches a temporary file left behind.
TEST(SaveConfig, InstalledWithoutAnyHomeFailsAndWritesNothing) {
    const temp_dir dir;
    const save_places_guard installed(installed_save_places(nullptr, nullptr, nullptr));
    game_state = {};
    EXPECT_EQ(save_config(), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 0);
}

} // namespace
