// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT
#pragma once

// In a web page the game's files live in memory until the page copies them to the browser's
// own storage; a save is complete only once that copy is made. Returns false when the browser
// refused it. Everywhere else the file system is the storage and this returns true at once.
bool store_saved_files();

// Stands in for the storage: tests have it refuse. nullptr restores the storage of the platform.
using store_files_hook_fn = bool (*)();
void set_store_files_hook(store_files_hook_fn hook);
