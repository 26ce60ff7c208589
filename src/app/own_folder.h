// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

// A picture the game cannot start without; where it lies is the game's folder.
constexpr const char *OWN_FOLDER_MARKER = "images/stone00-50x50.png";

// The running program's file: /proc/self/exe, or argv0 when that cannot be read and names a
// path. Empty when neither tells.
std::string find_executable_path(const char *argv0);

// When the working folder lacks the game's pictures and the folder of executable_path holds
// them, makes that folder the working folder. Returns 1 when it changed folder, else 0.
int enter_own_folder(const std::string &executable_path);

constexpr int RUN_FROM_OWN_FOLDER = 0;
constexpr int RUN_INSTALLED = 1;

// Decided once, at start-up, from where the pictures are found first: the working folder or the
// executable's folder make it the game's own folder, read and written as on the handheld; the
// data folder it was installed with (none when empty) makes it installed: the game moves there
// to read, and saves into the user's folders (save_places_in_use). The data folder itself is
// never taken for an own folder. Without pictures anywhere it stays, as an own folder.
int choose_run_mode(const std::string &executable_path, const char *data_folder);
