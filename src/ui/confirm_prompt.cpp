#include "ui/confirm_prompt.h"

#include "gfx/font.h"
#include "gfx/screen.h"
#include "platform/buttons.h"
#include "ui/settings_menu.h"

int confirm_prompt() {
    draw_settings_menu();
    print_text_on_backdrop(140, 100, "press B to confirm !", map_color(255, 0, 0));
    flip_screen();
    // The press that chose "Exit" may itself be BUTTON_LALT; only a new press answers.
    wait_release();
    button_sample sample;
    wait_buttons(&sample);
    if (sample.mask & BUTTON_LALT)
        quit_program(0);
    wait_release();
    return 0;
}
