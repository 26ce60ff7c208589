// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "ui/help_viewer.h"

#include <cstdio>

#include "gfx/font.h"
#include "gfx/pictures.h"
#include "gfx/screen.h"
#include "ui/fit_text.h"
#include "ui/help_text.h"

// Runs the help viewer as a loop of passes, each of which draws the page at help_top, waits for a
// held button and then scrolls, leaves or quits. The help text is loaded before the first pass, so
// that there are lines to draw and a count to bound the scrolling.
static constexpr int HELP_ROW_HEIGHT = 10;

void draw_help_page() {
    show_help_picture();
    const uint32_t color = map_color(0, 255, 255);
    for (int r = 0; r < HELP_ROWS; ++r) {
        const int entry = help_top + r;
        // Works on a copy, because fit_text cuts and pads in place and help_lines is kept for the
        // run.
        char row[512];
        std::snprintf(row, sizeof row, "%s", entry < help_line_count ? help_lines[entry] : "");
        fit_text(row, HELP_COLUMNS);
        print_text_on_backdrop(0, HELP_ROW_HEIGHT * r, row, color);
    }
}

static void scroll_help(button_mask mask) {
    if (mask & BUTTON_UP) {
        if (help_top > 0)
            --help_top;
    } else if (mask & BUTTON_DOWN) {
        if (help_top + 1 < help_line_count)
            ++help_top;
    } else if (mask & BUTTON_LEFT) {
        help_top = help_top < HELP_ROWS + 1 ? 0 : help_top - HELP_ROWS;
    } else if (mask & BUTTON_RIGHT) {
        // A page down leaves at least two entries in view: with 30 lines, top 0 moves to 24, but
        // top 5 stays.
        if (help_top + HELP_ROWS + 1 < help_line_count)
            help_top += HELP_ROWS;
    }
}

static void draw_help_frame(const void *) {
    draw_help_page();
}

int help_viewer_pass(help_viewer_state &state) {
    present_frame(draw_help_frame, nullptr, 2);
    // Deliberately, readings with nothing held never reach the filter, so a release does not
    // reset it: the same button pressed again within the window is ignored.
    button_sample sample;
    while (!read_buttons(&sample))
        wait_for_event();
    if (!accept_reading(state.repeats, sample))
        return 0;

    if ((sample.mask & BUTTON_QUIT_COMBO) == BUTTON_QUIT_COMBO)
        quit_program(0);
    if (sample.mask & BUTTON_ESCAPE) {
        // Waits so that the press that leaves the viewer is not read again by the caller.
        wait_release();
        return 1;
    }
    scroll_help(sample.mask);
    return 0;
}

int help_viewer() {
    wait_release();
    load_help_text();
    help_viewer_state state;
    for (;;)
        if (help_viewer_pass(state))
            return 1;
}
