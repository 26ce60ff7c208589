#pragma once

// Reads ./mancala.cfg into the five settings of game_state. Always returns 0.
int load_config();
// Writes the five settings to ./mancala.cfg. Returns 0 on success, 1 on failure.
int save_config();
