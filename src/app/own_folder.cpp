// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "app/own_folder.h"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/safe_file.h"
#include "platform/save_places.h"

std::string find_executable_path(const char *argv0) {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0)
        return std::string(path, static_cast<size_t>(length));
    // Without /proc, a bare name was found through PATH and says nothing about the folder.
    if (argv0 && std::strchr(argv0, '/'))
        return argv0;
    return {};
}

static bool holds_marker(const std::string &folder) {
    return access((folder + "/" + OWN_FOLDER_MARKER).c_str(), R_OK) == 0;
}

int enter_own_folder(const std::string &executable_path) {
    // Run from its own folder, as on the device, the game stays where it was started.
    if (holds_marker("."))
        return 0;
    // A bare name gives ".", which was looked at just now.
    const std::string folder = folder_of(executable_path);
    if (!holds_marker(folder))
        return 0;
    return chdir(folder.c_str()) == 0 ? 1 : 0;
}

static bool is_same_folder(const char *a, const char *b) {
    char *real_a = realpath(a, nullptr);
    char *real_b = realpath(b, nullptr);
    const bool same = real_a && real_b && std::strcmp(real_a, real_b) == 0;
    std::free(real_a);
    std::free(real_b);
    return same;
}

int choose_run_mode(const std::string &executable_path, const char *data_folder) {
    const bool installed = data_folder && *data_folder;
    enter_own_folder(executable_path);
    const bool own_found = holds_marker(".");
    if (own_found && !(installed && is_same_folder(".", data_folder)))
        return RUN_FROM_OWN_FOLDER;
    if (!installed || !holds_marker(data_folder) || chdir(data_folder) != 0)
        return RUN_FROM_OWN_FOLDER;
    save_places_in_use = installed_save_places_of_user();
    return RUN_INSTALLED;
}
