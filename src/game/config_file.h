#pragma once

constexpr const char *CONFIG_PATH = "./mancala.cfg";

// Reads ./mancala.cfg into the five settings of game_state; anything but a regular file, or a
// file far larger than five lines, counts as missing. Always returns 0.
int load_config();
// Writes the five settings to ./mancala.cfg through a temporary file beside it, renamed over it
// once complete. Returns 0 on success, 1 on failure; a failed save leaves the file that was there
// before untouched.
int save_config();
