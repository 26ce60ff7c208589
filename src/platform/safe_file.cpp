#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

FILE *open_regular_file(const char *path) {
    // Looked at before opening, so that no device is ever opened; O_NONBLOCK keeps a FIFO
    // swapped in between the two steps from blocking the open.
    struct stat status {};
    if (stat(path, &status) != 0 || !S_ISREG(status.st_mode))
        return nullptr;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    FILE *file = fdopen(fd, "r");
    if (!file)
        close(fd);
    return file;
}

// The file a link leads to, when it leads to a regular file.
static bool resolve_link_target(const char *path, std::string &target) {
    char *resolved = realpath(path, nullptr);
    if (!resolved)
        return false;
    target = resolved;
    std::free(resolved);
    struct stat status {};
    return stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool begin_file_replacement(file_replacement &replacement, const char *path, int link_rule) {
    replacement = {};
    replacement.path = path;
    struct stat status {};
    const bool found = lstat(path, &status) == 0;
    if (found && S_ISLNK(status.st_mode) && link_rule == REPLACE_LINK_TARGET) {
        // A dangling link may name a folder that is missing for now (an unmounted card, say):
        // the save fails rather than putting the file somewhere else.
        if (!resolve_link_target(path, replacement.path) ||
            lstat(replacement.path.c_str(), &status) != 0)
            return false;
    }
    const bool old_file = found && S_ISREG(status.st_mode);

    replacement.temp_path = replacement.path + ".tmp";
    // Left over from an interrupted save, or put there: removed, never followed.
    if (unlink(replacement.temp_path.c_str()) != 0 && errno != ENOENT)
        return false;
    const int fd = open(replacement.temp_path.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    if (old_file)
        fchmod(fd, status.st_mode & 07777);
    replacement.file = fdopen(fd, "w");
    if (!replacement.file) {
        close(fd);
        unlink(replacement.temp_path.c_str());
        return false;
    }
    return true;
}

static void sync_folder_of(const std::string &path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems cannot sync a folder; the file itself is in place by then.
    fsync(fd);
    close(fd);
}

bool finish_file_replacement(file_replacement &replacement, bool complete) {
    if (!replacement.file)
        return false;
    bool in_place =
        complete && std::fflush(replacement.file) == 0 && fsync(fileno(replacement.file)) == 0;
    // stdio may still hold the last bytes, so a full medium can show only at the close.
    in_place = std::fclose(replacement.file) == 0 && in_place;
    replacement.file = nullptr;
    in_place =
        in_place && std::rename(replacement.temp_path.c_str(), replacement.path.c_str()) == 0;
    if (!in_place) {
        unlink(replacement.temp_path.c_str());
        return false;
    }
    sync_folder_of(replacement.path);
    return true;
}
