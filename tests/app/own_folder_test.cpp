// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/own_folder.h"
#include "platform/save_places.h"
#include "support/save_places_guard.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Each row builds a fresh folder tree with "work" as the starting folder and "game" as the
// executable's, then checks both what enter_own_folder returns and where the process ends up. A
// move needs the pictures beside the executable and none in the working folder; otherwise the
// process stays in "work".
TEST(OwnFolder, MovesToTheExecutablesFolderOnlyWhenThatFindsThePictures) {
    const struct {
        const char *name;
        bool pictures_in_working_folder;
        bool pictures_beside_executable;
        const char *executable; // relative to the test's folder
        bool moves;
    } cases[] = {
        {"started by path from elsewhere", false, true, "game/mancala", true},
        {"started from its own folder", true, true, "game/mancala", false},
        {"started in a folder of its own pictures", true, false, "game/mancala", false},
        {"pictures nowhere", false, false, "game/mancala", false},
        {"a path without a folder", false, true, "mancala", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, because the row before may have left the process in its
        // "work" or "game". The relative paths below rely on this object having made its folder
        // the working one.
        const temp_dir root;
        fs::create_directories("work");
        fs::create_directories("game");
        if (c.pictures_in_working_folder)
            root.write_file(std::string("work/") + OWN_FOLDER_MARKER, "png");
        if (c.pictures_beside_executable)
            root.write_file(std::string("game/") + OWN_FOLDER_MARKER, "png");
        fs::current_path("work");
        // A bare name goes in unchanged, with no folder to take from it. The other paths are made
        // absolute: from inside "work", a relative "game/mancala" would mean work/game/mancala.
        const std::string executable = std::string(c.executable).find('/') == std::string::npos
                                           ? c.executable
                                           : root.path() + "/" + c.executable;

        EXPECT_EQ(enter_own_folder(executable), c.moves ? 1 : 0);
        const fs::path expected = fs::path(root.path()) / (c.moves ? "game" : "work");
        // current_path() reports a path with its links resolved, so the expected one is resolved
        // too, in case the temporary folder is reached through a link.
        EXPECT_EQ(fs::current_path(), fs::canonical(expected));
    }
}

TEST(ChooseRunMode, PicturesFoundFirstDecideBetweenTheOwnFolderAndTheInstalledOne) {
    const struct {
        const char *name;
        // This puts the marker in "work", even in the row that starts in "data". That row
        // therefore starts among pictures and must still be RUN_INSTALLED.
        bool pictures_in_working_folder;
        bool pictures_beside_executable;
        bool pictures_in_data_folder;
        const char *data_folder; // relative to the test's folder; nullptr: built without one
        const char *working_folder;
        int mode;
        const char *ends_in;
    } cases[] = {
        {"installed, started from an empty folder", false, false, true, "data", "work",
         RUN_INSTALLED, "data"},
        {"a folder of its pictures comes first", true, false, true, "data", "work",
         RUN_FROM_OWN_FOLDER, "work"},
        {"so does the executable's folder", false, true, true, "data", "work", RUN_FROM_OWN_FOLDER,
         "game"},
        {"started inside the data folder", false, false, true, "data", "data", RUN_INSTALLED,
         "data"},
        {"a data folder without the pictures", false, false, false, "data", "work",
         RUN_FROM_OWN_FOLDER, "work"},
        {"built without a data folder", false, false, true, nullptr, "work", RUN_FROM_OWN_FOLDER,
         "work"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const temp_dir root;
        for (const char *folder : {"work", "game", "data"})
            fs::create_directories(folder);
        if (c.pictures_in_working_folder)
            root.write_file(std::string("work/") + OWN_FOLDER_MARKER, "png");
        if (c.pictures_beside_executable)
            root.write_file(std::string("game/") + OWN_FOLDER_MARKER, "png");
        if (c.pictures_in_data_folder)
            root.write_file(std::string("data/") + OWN_FOLDER_MARKER, "png");
        // The null check comes first because appending a null pointer to a std::string is
        // undefined. The path is absolute, so it still holds after the change of folder below.
        const std::string data = c.data_folder ? root.path() + "/" + c.data_folder : "";
        fs::current_path(c.working_folder);
        const save_places_guard restored{save_places{}};
        // HOME inside the test's folder gives the installed rows predictable paths. The XDG
        // variables take precedence over HOME by convention, so values from the caller's session
        // would change the result.
        setenv("HOME", root.path().c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");

        EXPECT_EQ(choose_run_mode(root.path() + "/game/mancala", data.c_str()), c.mode);
        EXPECT_EQ(fs::current_path(), fs::canonical(fs::path(root.path()) / c.ends_in));
        if (c.mode == RUN_INSTALLED) {
            EXPECT_EQ(save_places_in_use.config_path,
                      root.path() + "/.config/mancala-awari/mancala.cfg");
            EXPECT_EQ(save_places_in_use.screenshot_folder,
                      root.path() + "/.local/share/mancala-awari/scr");
        } else {
            // These paths are relative, so they follow the working folder checked above.
            EXPECT_EQ(save_places_in_use.config_path, "./mancala.cfg");
            EXPECT_EQ(save_places_in_use.screenshot_folder, "./scr");
        }
    }
}

} // namespace
