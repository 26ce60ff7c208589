#pragma once

// Runs the settings menu until the player leaves it; returns 1. Does not return on quit.
int settings_menu();
