#include "app/own_folder.h"

#include <limits.h>
#include <unistd.h>

#include <cstring>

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
    const size_t slash = executable_path.rfind('/');
    if (slash == std::string::npos)
        return 0;
    const std::string folder = slash == 0 ? "/" : executable_path.substr(0, slash);
    if (!holds_marker(folder))
        return 0;
    return chdir(folder.c_str()) == 0 ? 1 : 0;
}
