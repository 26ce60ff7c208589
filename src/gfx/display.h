// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// open_screen, then the splash. Returns 1 when the display is open and the splash was shown.
int start_video();
