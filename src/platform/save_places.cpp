// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "platform/save_places.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

#include "platform/safe_file.h"

// Works out where an installed game's saves go, makes the folders they need and flushes their file
// systems at exit. The two functions that build installed places only return them;
// make_folders_for and sync_save_file_systems read save_places_in_use, so the chosen places must
// be stored there before either is called. An empty path stands for no usable base folder.
save_places save_places_in_use;

static constexpr mode_t SAVE_FOLDER_MODE = 0700;

static bool is_absolute(const char *path) {
    return path && path[0] == '/';
}

// A relative base folder would move with the working folder, so it counts as unset.
static std::string base_folder(const char *given, const char *home, const char *fallback) {
    if (is_absolute(given))
        return given;
    if (is_absolute(home))
        return std::string(home) + fallback;
    return {};
}

save_places installed_save_places(const char *home, const char *config_home,
                                  const char *data_home) {
    save_places places;
    places.creates_folders = true;
    const std::string config = base_folder(config_home, home, "/.config");
    const std::string data = base_folder(data_home, home, "/.local/share");
    const std::string folder = std::string("/") + SAVE_FOLDER_NAME;
    // The defaults are replaced even when no base folder is known: an empty path makes the save
    // fail instead of landing in the working folder.
    places.config_path = config.empty() ? "" : config + folder + "/mancala.cfg";
    places.screenshot_folder = data.empty() ? "" : data + folder + "/scr";
    return places;
}

save_places installed_save_places_of_user() {
    const char *home = std::getenv("HOME");
    if (!is_absolute(home)) {
        const passwd *entry = getpwuid(getuid());
        // pw_dir lies in storage that a later password lookup may overwrite; the paths are built
        // as strings before this returns.
        home = entry ? entry->pw_dir : nullptr;
    }
    return installed_save_places(home, std::getenv("XDG_CONFIG_HOME"),
                                 std::getenv("XDG_DATA_HOME"));
}

bool make_folders_for(const std::string &path) {
    if (!save_places_in_use.creates_folders)
        return true;
    // Every folder above the file's, from the top down; one that exists is left as it is.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        // The search starts at 1 to pass over the root slash: /a/b/f.cfg gives /a, then /a/b, and
        // never the file itself.
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), SAVE_FOLDER_MODE) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST also comes back for a plain file of that name, so the last folder is checked here. An
    // empty path has no slash and gives false.
    struct stat status {};
    const size_t last = path.rfind('/');
    return last != std::string::npos && stat(path.substr(0, last).c_str(), &status) == 0 &&
           S_ISDIR(status.st_mode);
}

void sync_save_file_systems() {
    const std::string &config = save_places_in_use.config_path;
    const std::array<std::string, 2> folders = {config.empty() ? "" : folder_of(config),
                                                save_places_in_use.screenshot_folder};
    std::array<dev_t, 2> synced{};
    size_t synced_count = 0;
    for (const std::string &folder : folders) {
        if (folder.empty())
            continue;
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status {};
        const auto synced_end = synced.begin() + synced_count;
        // When both folders lie on one device, the second finds its st_dev already listed and is
        // not flushed again.
        if (fstat(fd, &status) == 0 &&
            std::find(synced.begin(), synced_end, status.st_dev) == synced_end) {
#ifndef __EMSCRIPTEN__
            syncfs(fd);
#endif
            synced[synced_count++] = status.st_dev;
        }
        close(fd);
    }
}
