// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// In a web page the game's files live in memory until the page copies them to the browser's
// own storage; a save is complete only once that copy is made. Stores the file at path, and that
// file alone; returns false when the browser refused it. Everywhere else the file system is the
// storage and this returns true at once.
bool store_saved_file(const std::string &path);

// Other tabs of the page save into the same storage. Before a save that must not take the name
// of a file one of them wrote (a screenshot), the page takes a lock that every tab takes and
// brings into folder what the others stored there; false when it can do neither. Held until
// release_saved_folder. Everywhere else other copies write into the folder itself, and this
// returns true at once.
bool hold_saved_folder(const std::string &folder);
void release_saved_folder();

// Stands in for the storage: tests have it refuse, and see which file it was asked to store.
// nullptr restores the storage of the platform.
using store_file_hook_fn = bool (*)(const std::string &path);
void set_store_file_hook(store_file_hook_fn hook);
