#pragma once

constexpr const char *CONFIG_PATH = "./mancala.cfg";
// The new settings are written here first and renamed over the old file only once complete.
constexpr const char *CONFIG_TEMP_PATH = "./mancala.cfg.tmp";

// Reads ./mancala.cfg into the five settings of game_state. Always returns 0.
int load_config();
// Writes the five settings to ./mancala.cfg. Returns 0 on success, 1 on failure; a failed save
// leaves the file that was there before untouched.
int save_config();
