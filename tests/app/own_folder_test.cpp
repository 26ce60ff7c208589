#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/own_folder.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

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
        const temp_dir root;
        fs::create_directories("work");
        fs::create_directories("game");
        if (c.pictures_in_working_folder)
            root.write_file(std::string("work/") + OWN_FOLDER_MARKER, "png");
        if (c.pictures_beside_executable)
            root.write_file(std::string("game/") + OWN_FOLDER_MARKER, "png");
        fs::current_path("work");
        const std::string executable = std::string(c.executable).find('/') == std::string::npos
                                           ? c.executable
                                           : root.path() + "/" + c.executable;

        EXPECT_EQ(enter_own_folder(executable), c.moves ? 1 : 0);
        const fs::path expected = fs::path(root.path()) / (c.moves ? "game" : "work");
        EXPECT_EQ(fs::current_path(), fs::canonical(expected));
    }
}

} // namespace
