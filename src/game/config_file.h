// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "device/cpu_clock.h"

// The settings before the file is read. The clock's leaves the device's clock as it is.
constexpr int32_t CONFIG_CLOCK_DEFAULT_MHZ = CLOCK_EXIT_MHZ;
constexpr int32_t CONFIG_STONES_DEFAULT = 4;
constexpr int32_t CONFIG_LEVEL_DEFAULT = 1;

// The ranges the settings menu keeps the stones and the level in (the clock's is the clock's
// own). A level read from the file is held within the same range.
constexpr int32_t CONFIG_MENU_STONES_MIN = 4;
constexpr int32_t CONFIG_MENU_STONES_MAX = 8;
constexpr int32_t CONFIG_LEVEL_MIN = 1;
constexpr int32_t CONFIG_LEVEL_MAX = 10;

// The file is save_places_in_use.config_path: ./mancala.cfg in the game's own folder.

// Reads the file into the five settings of game_state; anything but a regular file, or a file far
// larger than five lines, counts as missing. Always returns 0.
int load_config();
// Writes the five settings to the file through a temporary file beside it, renamed over it once
// complete. Returns 0 on success, 1 on failure; a failed save leaves the file that was there
// before untouched.
int save_config();
