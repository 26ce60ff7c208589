#pragma once

// The file is save_places_in_use.config_path: ./mancala.cfg in the game's own folder.

// Reads the file into the five settings of game_state; anything but a regular file counts
// as missing. Always returns 0.
int load_config();
// Writes the five settings to the file through its name + ".tmp", renamed over it once
// complete. Returns 0 on success, 1 on failure; a failed save leaves the file that was there
// before untouched.
int save_config();
