// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "ui/confirm_prompt.h"

#include "gfx/screen.h"
#include "platform/buttons.h"
#include "ui/menu_view.h"

int confirm_prompt() {
    present_menu_message("press B to confirm !", map_color(255, 0, 0));
    // The press that chose "Exit" may itself be BUTTON_LALT; only a new press answers.
    wait_release();
    button_sample sample;
    wait_buttons(&sample);
    if (sample.mask & BUTTON_LALT)
        quit_program(0);
    wait_release();
    return 0;
}
