// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "gfx/screen.h"
#include "platform/buttons.h"
#include "support/dummy_screen.h"
#include "support/fake_clock.h"
#include "support/key_codes.h"

// Real events on the dummy screen, read against the hand-moved clock.
inline void start_test_input() {
    open_test_screen();
    reset_input();
    start_fake_clock(1000);
}

inline void stop_test_input() {
    stop_fake_clock();
    reset_input();
}

inline void queue_press(uint8_t key) {
    push_key(key, true);
    push_key(key, false);
}

// Holds Enter, Tab and Backspace, pressed in that order.
inline void queue_quit_combo() {
    for (uint8_t key : {KEY_ENTER, KEY_TAB, KEY_BACKSPACE})
        push_key(key, true);
}

// Queues the keys down and then up and takes all but the last press off the queue: the next
// reading holds all of them at once, and a later release wait finds their releases.
inline void queue_held_together(std::initializer_list<uint8_t> keys) {
    for (uint8_t key : keys)
        push_key(key, true);
    for (uint8_t key : keys)
        push_key(key, false);
    button_sample sample;
    for (size_t i = 1; i < keys.size(); ++i)
        read_buttons(&sample);
}

inline std::vector<uint16_t> grab_screen() {
    std::vector<uint16_t> pixels;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            pixels.push_back(screen_pixel(x, y));
    return pixels;
}

// Counts the pixels of the given colour and those of any other colour but black in a rectangle.
struct pixel_count {
    int matching = 0;
    int other = 0;
};

inline pixel_count count_lit_pixels(int x0, int y0, int x1, int y1, uint32_t color) {
    pixel_count count;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const uint16_t p = screen_pixel(x, y);
            if (p == static_cast<uint16_t>(color))
                ++count.matching;
            else if (p != 0)
                ++count.other;
        }
    return count;
}
