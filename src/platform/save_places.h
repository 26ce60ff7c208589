// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

// Where the game keeps what it writes. Run from its own folder, as on the handheld, that is the
// working folder; installed, the user's own folders, which a save creates when they are missing.
struct save_places {
    std::string config_path = "./mancala.cfg";
    std::string screenshot_folder = "./scr";
    bool creates_folders = false;
};

// The folder of the installed game's own within the user's configuration and data folders.
constexpr const char *SAVE_FOLDER_NAME = "mancala-awari";

// The places in force; the own folder's until start-up chooses the installed ones.
extern save_places save_places_in_use;

// Installed: $XDG_CONFIG_HOME/mancala-awari/mancala.cfg and $XDG_DATA_HOME/mancala-awari/scr, or
// home/.config and home/.local/share where those are unset or not absolute paths. With no home
// either, the paths are empty and every save fails.
save_places installed_save_places(const char *home, const char *config_home, const char *data_home);
// The same from this process's environment (the password entry when HOME is unset).
save_places installed_save_places_of_user();

// Before a save to path: with creates_folders, makes each missing folder that leads to it, mode
// 0700 as the desktop's folder rules ask. Returns false when one cannot be made.
bool make_folders_for(const std::string &path);

// At exit: flushes the file systems that hold the save places (each once), rather than every
// file system of the machine. The saves have flushed their own files and folders already.
void sync_save_file_systems();
