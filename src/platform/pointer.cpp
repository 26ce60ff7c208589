// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "platform/pointer.h"

#include <SDL.h>

// Keeps one left-button press, scaled to screen pixels, until the next reading's event or nullptr
// replaces it.
static int pointer_scale = 1;
static bool pressed = false;
static screen_point pressed_at{};

void set_pointer_scale(int factor) {
    // Presses are divided by this, so it must never be zero.
    pointer_scale = factor > 0 ? factor : 1;
}

void take_pointer_event(const SDL_Event *event) {
    pressed =
        event && event->type == SDL_MOUSEBUTTONDOWN && event->button.button == SDL_BUTTON_LEFT;
    // Division truncates: at scale 2, window x 639 becomes 319.
    if (pressed)
        pressed_at = {event->button.x / pointer_scale, event->button.y / pointer_scale};
}

bool pointer_pressed(screen_point *where) {
    if (pressed)
        *where = pressed_at;
    return pressed;
}
