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
