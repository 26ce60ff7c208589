// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

union SDL_Event;

// A place on the 320x240 screen, in the screen's own pixels.
struct screen_point {
    int x;
    int y;
};

// The desktop window shows the screen enlarged factor times, so a press in it is scaled back.
void set_pointer_scale(int factor);

// read_buttons hands over the event each reading takes (nullptr when it took none). A press of
// the pointer's main button, a click or a touch of the page's canvas, is kept for that reading
// alone: a screen that does not look at it lets it go.
void take_pointer_event(const SDL_Event *event);

// True when the last reading took a press of the pointer's main button; where is then the
// point of the screen that was pressed.
bool pointer_pressed(screen_point *where);
