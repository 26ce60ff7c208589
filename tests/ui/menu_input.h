// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "gfx/screen.h"
#include "platform/buttons.h"
#include "support/dummy_screen.h"

// Linux key codes of the buttons, as the device's console reports them.
constexpr uint8_t SCAN_UP = 103;
constexpr uint8_t SCAN_RIGHT = 106;
constexpr uint8_t SCAN_DOWN = 108;
constexpr uint8_t SCAN_LEFT = 105;
constexpr uint8_t SCAN_LCTRL = 29;
constexpr uint8_t SCAN_LALT = 56;
constexpr uint8_t SCAN_LSHIFT = 42;
constexpr uint8_t SCAN_ESCAPE = 1;
constexpr uint8_t SCAN_RETURN = 28;
constexpr uint8_t SCAN_TAB = 15;
constexpr uint8_t SCAN_BACKSPACE = 14;

// The millisecond clock behind the readings, moved by hand.
inline uint32_t fake_now_ms = 0;
inline uint32_t read_fake_clock() {
    return fake_now_ms;
}

// Real events on the dummy screen, read against the hand-moved clock.
inline void start_test_input() {
    open_test_screen();
    reset_input();
    fake_now_ms = 1000;
    set_ticks_hook(read_fake_clock);
}

inline void stop_test_input() {
    set_ticks_hook(nullptr);
    reset_input();
}

inline void queue_press(uint8_t key) {
    push_key(key, true);
    push_key(key, false);
}

// Holds Enter, Tab and Backspace, pressed in that order.
inline void queue_quit_combo() {
    for (uint8_t key : {SCAN_RETURN, SCAN_TAB, SCAN_BACKSPACE})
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
