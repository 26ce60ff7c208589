// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

using button_mask = uint32_t;

constexpr button_mask BUTTON_UP = 0x0001;
constexpr button_mask BUTTON_RIGHT = 0x0002;
constexpr button_mask BUTTON_DOWN = 0x0004;
constexpr button_mask BUTTON_LEFT = 0x0008;
constexpr button_mask BUTTON_SPACE = 0x0010;
constexpr button_mask BUTTON_LCTRL = 0x0020;
constexpr button_mask BUTTON_LALT = 0x0040;
constexpr button_mask BUTTON_LSHIFT = 0x0080;
constexpr button_mask BUTTON_ESCAPE = 0x0100;
constexpr button_mask BUTTON_RETURN = 0x0200;
constexpr button_mask BUTTON_TAB = 0x0400;
constexpr button_mask BUTTON_BACKSPACE = 0x0800;

// Return + Tab + Backspace held together end the program from the menu and the help.
constexpr button_mask BUTTON_QUIT_COMBO = BUTTON_RETURN | BUTTON_TAB | BUTTON_BACKSPACE;

struct button_sample {
    button_mask mask;
    uint32_t time_us; // wraps; compare by unsigned difference
};

extern button_mask held_buttons;

int read_buttons(button_sample *sample);
int wait_buttons(button_sample *sample);
void wait_release();

// While nothing is held only an event can change a reading, so a caller with an empty reading
// may sleep until one is queued instead of reading again at once. Sleeps in slices of
// IDLE_SLICE_US, so a press is acted on within that; returns at the latest after
// IDLE_WAIT_LIMIT_US, so a caller's pass still comes round now and then.
constexpr uint32_t IDLE_SLICE_US = 5000;
constexpr uint32_t IDLE_WAIT_LIMIT_US = 1000000;
void wait_for_event();

// Takes a close request of the window from the queue, leaving every other event in place.
void take_quit_event();

// Linux input key codes, as the console back-end reports them in the scancode.
button_mask button_for_scancode(uint8_t scancode);
// The same physical keys by SDL key symbol, for back-ends with other scancodes (X11).
button_mask button_for_keysym(int keysym);

// Millisecond tick source behind the reading times; nullptr restores SDL_GetTicks.
using ticks_hook_fn = uint32_t (*)();
void set_ticks_hook(ticks_hook_fn hook);
