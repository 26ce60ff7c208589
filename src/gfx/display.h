// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// The screen opened (open_screen) and the game's moves wired to the board view, so that each
// sowing step is drawn and shown. Returns 1 when the screen is open.
int open_display();
// open_display, then the splash. Returns 1 when the display is open and the splash was shown.
int start_video();
