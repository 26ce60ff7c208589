// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

// Before any header: a 32-bit build on a 64-bit kernel (or under an emulator) otherwise fails
// to list a folder whose entries carry 64-bit offsets, and to look at files past 2 GB.
#define _FILE_OFFSET_BITS 64

#include "platform/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/browser_storage.h"
#include "platform/quit_request.h"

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

bool read_small_file(const char *path, size_t max_bytes, std::string &contents) {
    contents.clear();
    FILE *file = open_regular_file(path);
    if (!file)
        return false;
    struct stat status {};
    bool fits = fstat(fileno(file), &status) == 0 &&
                static_cast<unsigned long long>(status.st_size) <= max_bytes;
    // The size is looked at again while reading: the file may grow meanwhile.
    char chunk[16384];
    while (fits) {
        check_quit_request();
        const size_t got = std::fread(chunk, 1, sizeof chunk, file);
        if (got == 0)
            break;
        fits = contents.size() + got <= max_bytes;
        if (fits)
            contents.append(chunk, got);
    }
    fits = fits && !std::ferror(file);
    std::fclose(file);
    if (!fits)
        contents.clear();
    return fits;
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

std::string folder_of(const std::string &path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

static std::string name_of(const std::string &path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

static constexpr const char *TEMP_MARK = ".tmp.";

static bool all_of(const char *text, const char *characters) {
    return *text && std::strspn(text, characters) == std::strlen(text);
}

// The process that made a temporary name "<name>.tmp.<pid>.<run>.<attempt>" (an earlier build's
// "<name>.tmp.<pid>.<attempt>" too), or 0 when the name is not one of this file's temporaries.
static pid_t owner_of_temp_name(const char *entry, const std::string &prefix) {
    if (std::strncmp(entry, prefix.c_str(), prefix.size()) != 0)
        return 0;
    const char *p = entry + prefix.size();
    char *end = nullptr;
    errno = 0;
    const long pid = std::strtol(p, &end, 10);
    if (errno || end == p || *p < '1' || *p > '9' || *end != '.' || pid > INT32_MAX)
        return 0;
    const std::string rest = end + 1;
    const size_t dot = rest.find('.');
    const bool named = dot == std::string::npos
                           ? all_of(rest.c_str(), "0123456789")
                           : dot == 16 && all_of(rest.substr(0, dot).c_str(), "0123456789abcdef") &&
                                 all_of(rest.c_str() + dot + 1, "0123456789");
    return named ? static_cast<pid_t>(pid) : 0;
}

// A pid alone names no process for sure: two copies in two pid namespaces (two containers, a
// handheld and a desktop sharing a card) may both be pid 4. A number drawn once per process
// tells their temporaries apart. Drawn again after a fork, which keeps the memory but not the pid.
#ifdef __EMSCRIPTEN__
// A page's runtime draws from the browser's own generator through getentropy; it has no
// getrandom.
static bool draw_random(uint64_t &number) {
    return getentropy(&number, sizeof number) == 0;
}
#else
static bool draw_random(uint64_t &number) {
    return getrandom(&number, sizeof number, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof number);
}
#endif

static uint64_t run_number() {
    static pid_t drawn_for = 0;
    static uint64_t number = 0;
    const pid_t self = getpid();
    if (drawn_for != self) {
        if (!draw_random(number)) {
            // Before the kernel's pool is ready, or on a kernel without the call.
            timespec wall{}, since_boot{};
            clock_gettime(CLOCK_REALTIME, &wall);
            clock_gettime(CLOCK_MONOTONIC, &since_boot);
            number = (static_cast<uint64_t>(wall.tv_sec) << 32) ^
                     static_cast<uint64_t>(wall.tv_nsec) ^
                     (static_cast<uint64_t>(since_boot.tv_nsec) << 20) ^
                     static_cast<uint64_t>(since_boot.tv_sec) ^ static_cast<uint64_t>(self);
        }
        drawn_for = self;
    }
    return number;
}

// However old its name says it is, a temporary written within this long may be another copy's
// save in progress: one this process cannot ask (another machine on a shared folder, another pid
// namespace), or a slow save of one with the same pid.
static constexpr time_t TEMP_IN_USE_S = 60;

static bool was_written_lately(int folder_fd, const char *name) {
    struct stat status {};
    if (fstatat(folder_fd, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return true; // gone already, or not to be looked at: left alone
    const time_t now = std::time(nullptr);
    return status.st_mtime > now - TEMP_IN_USE_S && status.st_mtime < now + TEMP_IN_USE_S;
}

// A save cut short by a crash or a power cut leaves its temporary file behind. One older than a
// minute is removed when the process it names no longer exists, or when it names this process's
// pid: this process saves one file at a time, so such a name is a leftover of an earlier run with
// the same pid (a handheld boots the same way every time).
static void remove_stale_temps(const std::string &path) {
    DIR *folder = opendir(folder_of(path).c_str());
    if (!folder)
        return;
    const std::string prefix = name_of(path) + TEMP_MARK;
    const pid_t self = getpid();
    while (const dirent *entry = readdir(folder)) {
        const pid_t owner = owner_of_temp_name(entry->d_name, prefix);
        if (owner == 0 || was_written_lately(dirfd(folder), entry->d_name))
            continue;
        const bool stale = owner == self || (kill(owner, 0) != 0 && errno == ESRCH);
        if (stale)
            unlinkat(dirfd(folder), entry->d_name, 0);
    }
    closedir(folder);
}

// Numbers the attempts of this process, so that no two of them share a name even when one left
// its file behind.
static unsigned temp_attempt = 0;
static constexpr int TEMP_CREATE_TRIES = 100;

// O_EXCL and O_NOFOLLOW: whatever is found at the name is never followed or written through, and
// a name that is taken belongs to someone else and is left alone.
static int create_temp_file(file_replacement &replacement) {
    char run[17];
    std::snprintf(run, sizeof run, "%016llx", static_cast<unsigned long long>(run_number()));
    const std::string stem = replacement.path + TEMP_MARK +
                             std::to_string(static_cast<long>(getpid())) + "." + run + ".";
    for (int i = 0; i < TEMP_CREATE_TRIES; ++i) {
        replacement.temp_path = stem + std::to_string(temp_attempt++);
        const int fd = open(replacement.temp_path.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The next start must be able to read the file, and the next save to replace it.
static constexpr mode_t OWNER_READ_WRITE = S_IRUSR | S_IWUSR;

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

    remove_stale_temps(replacement.path);
    const int fd = create_temp_file(replacement);
    if (fd < 0)
        return false;
    struct stat created {};
    const mode_t mode = old_file                   ? status.st_mode & 07777
                        : fstat(fd, &created) == 0 ? created.st_mode & 07777
                                                   : OWNER_READ_WRITE;
    if (old_file || (mode & OWNER_READ_WRITE) != OWNER_READ_WRITE)
        fchmod(fd, mode | OWNER_READ_WRITE);
    replacement.file = fdopen(fd, "w");
    if (!replacement.file) {
        close(fd);
        unlink(replacement.temp_path.c_str());
        return false;
    }
    return true;
}

static void sync_folder_of(const std::string &path) {
    const int fd = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems cannot sync a folder; the file itself is in place by then.
    fsync(fd);
    close(fd);
}

bool complete_new_file(file_replacement &replacement, bool complete) {
    if (!replacement.file)
        return false;
    bool written =
        complete && std::fflush(replacement.file) == 0 && fsync(fileno(replacement.file)) == 0;
    // stdio may still hold the last bytes, so a full medium can show only at the close.
    written = std::fclose(replacement.file) == 0 && written;
    replacement.file = nullptr;
    if (!written)
        unlink(replacement.temp_path.c_str());
    return written;
}

bool finish_file_replacement(file_replacement &replacement, bool complete) {
    if (!complete_new_file(replacement, complete))
        return false;
    if (std::rename(replacement.temp_path.c_str(), replacement.path.c_str()) != 0) {
        unlink(replacement.temp_path.c_str());
        return false;
    }
    sync_folder_of(replacement.path);
    return store_saved_file(replacement.path);
}

file_identity identify_file(const char *path) {
    file_identity identity;
    struct stat status {};
    if (lstat(path, &status) != 0)
        return identity;
    identity.exists = true;
    identity.regular = S_ISREG(status.st_mode);
    identity.link = S_ISLNK(status.st_mode);
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.written = status.st_mtim;
    return identity;
}

bool same_file(const file_identity &a, const file_identity &b) {
    if (!a.exists || !b.exists)
        return a.exists == b.exists;
    return a.device == b.device && a.inode == b.inode && a.written.tv_sec == b.written.tv_sec &&
           a.written.tv_nsec == b.written.tv_nsec;
}

// A folder, FIFO, socket or device at the name is no file of the game's and is never removed; a
// link is, since the new file takes its place.
static bool can_take_place_of(const file_identity &seen) {
    return !seen.exists || seen.regular || seen.link;
}

// The kernel's flag, in case the C library's headers lack it.
static constexpr unsigned SAFE_RENAME_NOREPLACE = 1;

// Like rename, but fails with EEXIST when anything is at to.
static int rename_without_replacing(const char *from, const char *to) {
#ifdef SYS_renameat2
    if (syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, SAFE_RENAME_NOREPLACE) == 0)
        return 0;
    // An older kernel, a file system that cannot do it in one step, or a sandbox that refuses
    // the calls it does not list (with EPERM, as seccomp profiles do): the steps below ask the
    // same of calls every system allows, and a real lack of rights fails them too.
    if (errno == EEXIST)
        return -1;
#endif
    if (link(from, to) == 0) {
        unlink(from);
        return 0;
    }
    if (errno == EEXIST)
        return -1;
    // A file system without hard links (FAT, as on a handheld's card): only a look just before
    // the rename keeps it from replacing what was put there meanwhile.
    struct stat status {};
    if (lstat(to, &status) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from, to);
}

int place_new_file(file_replacement &replacement, const std::string &path,
                   const file_identity &seen) {
    if (!can_take_place_of(seen))
        return PLACE_TAKEN;
    if (seen.exists) {
        if (!same_file(identify_file(path.c_str()), seen))
            return PLACE_TAKEN;
        if (unlink(path.c_str()) != 0 && errno != ENOENT) {
            unlink(replacement.temp_path.c_str());
            return PLACE_FAILED;
        }
    }
    if (rename_without_replacing(replacement.temp_path.c_str(), path.c_str()) != 0) {
        if (errno == EEXIST)
            return PLACE_TAKEN;
        unlink(replacement.temp_path.c_str());
        return PLACE_FAILED;
    }
    replacement.path = path;
    sync_folder_of(path);
    return PLACE_DONE;
}

void discard_new_file(file_replacement &replacement) {
    if (replacement.file) {
        std::fclose(replacement.file);
        replacement.file = nullptr;
    }
    unlink(replacement.temp_path.c_str());
}
