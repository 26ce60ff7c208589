// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "platform/buttons.h"

// The millisecond clock behind the button readings, moved by hand.
inline uint32_t fake_now_ms = 0;

inline uint32_t read_fake_clock() {
    return fake_now_ms;
}

// From now on the readings take their time from fake_now_ms, which starts at start_ms.
inline void start_fake_clock(uint32_t start_ms) {
    fake_now_ms = start_ms;
    set_ticks_hook(read_fake_clock);
}

// The readings take the real clock again.
inline void stop_fake_clock() {
    set_ticks_hook(nullptr);
}
