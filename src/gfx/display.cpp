// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "gfx/display.h"

#include "gfx/pictures.h"
#include "gfx/screen.h"
#include "platform/quit_request.h"

// Opens the screen, then shows the splash; the hangup signal is released before the result is
// tested, so failure releases it too.
int start_video() {
    hold_hangup_signal();
    const int opened = open_screen();
    release_hangup_signal();
    if (!opened)
        return 0;
    show_splash();
    return 1;
}
