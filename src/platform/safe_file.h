// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

// Opens path for reading only when it names a regular file (links are followed to one). A
// folder, FIFO, device or socket counts as missing, so no file of the game's folder can make a
// read block or run on forever.
FILE *open_regular_file(const char *path);

// The folder that holds the file path names: "." for a bare name.
std::string folder_of(const std::string &path);

// Reads a regular file whole into contents. One larger than max_bytes counts as missing, as
// anything but a regular file does: a sparse file of any size costs nothing on disk, and reading
// it would hold the start-up for minutes. A quit request is honoured between reads.
bool read_small_file(const char *path, size_t max_bytes, std::string &contents);

// What a save does when its path is a symbolic link.
constexpr int REPLACE_LINK = 0;        // the new file takes the link's place
constexpr int REPLACE_LINK_TARGET = 1; // the new file takes the place of the file linked to

// A new version of a file, written under a temporary name beside the file it replaces and
// renamed over it only once complete, so that the old version survives any failure.
struct file_replacement {
    FILE *file = nullptr;
    std::string path;      // the name the new version takes
    std::string temp_path; // path + ".tmp." + process id + "." + run number + "." + attempt
};

// Creates a temporary file of a name no other process or attempt uses, so that two copies of the
// game in one folder never write into each other's file, and gives it the permission bits of the
// file it replaces, readable and writable by its owner. Removes the temporary files that saves of
// processes no longer running left behind, once they are a minute old. Returns false when there is
// nothing to write to: a folder that takes no files or, with REPLACE_LINK_TARGET, a link that leads
// to no regular file.
bool begin_file_replacement(file_replacement &replacement, const char *path, int link_rule);
// complete: every write succeeded. Syncs the new file, renames it into place and syncs the
// folder; on any failure removes the temporary file. Returns true when the new file is in place.
bool finish_file_replacement(file_replacement &replacement, bool complete);

// The same in two steps, for a file that must not replace one written meanwhile. First the new
// file is synced and closed under its temporary name (removed on failure; false then).
bool complete_new_file(file_replacement &replacement, bool complete);

// What stood at a name when it was looked at, to tell later whether it is still the same. Fixed
// widths: dev_t and ino_t change size with _FILE_OFFSET_BITS, which not every file sets.
struct file_identity {
    bool exists = false;
    bool regular = false;
    bool link = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    timespec written{};
};
file_identity identify_file(const char *path);
bool same_file(const file_identity &a, const file_identity &b);

constexpr int PLACE_DONE = 0;
// Something other than what was seen is at the name now, or what was seen there is no file (a
// folder, FIFO, socket or device): the name cannot be used.
constexpr int PLACE_TAKEN = 1;
constexpr int PLACE_FAILED = 2; // the temporary file is gone
// Then the completed file is put at path, which held seen when the caller looked: a file or a
// link there is replaced, but never anything put there since. After PLACE_TAKEN the temporary
// file is kept for another name; discard_new_file removes it.
int place_new_file(file_replacement &replacement, const std::string &path,
                   const file_identity &seen);
void discard_new_file(file_replacement &replacement);
