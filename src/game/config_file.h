// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// The file is save_places_in_use.config_path: ./mancala.cfg in the game's own folder.

// Reads the file into the settings of game_state (game/settings.h), each value the game cannot
// use brought back as its setting says; anything but a regular file, or a file far larger than
// its few lines, counts as missing. Always returns 0.
int load_config();
// Writes the settings to the file, one line each in the table's order, through a temporary file
// beside it, renamed over it once complete. Returns 0 on success, 1 on failure; a failed save
// leaves the file that was there before untouched.
int save_config();
