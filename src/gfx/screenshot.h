// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

constexpr int SCREENSHOT_FILE_COUNT = 10;

// Writes the screen to the next of screenshot_0.png .. screenshot_9.png in
// save_places_in_use.screenshot_folder (./scr in the game's own folder). Returns true when the
// file was written; the number advances only then. The new file is dated after every shot before
// it, whatever the clock says, so that the numbering always moves on. When another copy of the
// game has put shots in the folder since this one last looked, the shot goes after the newest of
// them instead, and it never takes the place of a shot written since.
bool take_screenshot();
// Writes the screen as an 8-bit RGB PNG, under a temporary name renamed to path once complete.
// On any failure path keeps what it held and no partial file is left. Returns true when the new
// file is in place.
bool write_screenshot_png(const char *path);
// At start-up: the next number follows the newest screenshot in that folder (by modification
// time), so that a new run overwrites the oldest first. Without any, the numbering starts at 0.
void resume_screenshot_numbering();
