// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "platform/repeat_filter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Feeds timed button masks to accept_reading and checks which ones are acted on. A reading is
// dropped when its mask equals the accepted one and no more than window_us has passed since then;
// otherwise it becomes the accepted reading. That state sits in the filter struct, so the tests
// set and inspect its fields directly.
constexpr uint32_t WINDOW_US = 200000;

repeat_filter accepted_right_at(uint32_t time_us) {
    repeat_filter filter{WINDOW_US};
    filter.accepted_mask = BUTTON_RIGHT;
    filter.accepted_time_us = time_us;
    return filter;
}

// Elapsed time has to be counted modulo 2^32: from 50000 before the largest value to 149999 is
// 50000 + 1 + 149999 = 200000, still inside the window, and 150000 is one past it.
TEST(RepeatFilter, DropsTheSameMaskWithinTheWindowAcrossTheWrap) {
    const struct {
        const char *what;
        uint32_t accepted_us;
        button_mask mask;
        uint32_t time_us;
        bool acted_on;
    } cases[] = {
        {"same mask at the end of the window", 1000000, BUTTON_RIGHT, 1000000 + 200000, false},
        {"same mask just past the window", 1000000, BUTTON_RIGHT, 1000000 + 200001, true},
        {"another mask at once", 1000000, BUTTON_LEFT, 1000000 + 10, true},
        {"same mask at the same time", 1000000, BUTTON_RIGHT, 1000000, false},
        {"nothing held at once", 1000000, 0, 1000000 + 10, true},
        {"within the window across the wrap", 0xFFFFFFFFu - 50000, BUTTON_RIGHT, 149999, false},
        {"past the window across the wrap", 0xFFFFFFFFu - 50000, BUTTON_RIGHT, 150000, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        repeat_filter filter = accepted_right_at(c.accepted_us);
        EXPECT_EQ(accept_reading(filter, {c.mask, c.time_us}), c.acted_on);
        // A reading acted on becomes the accepted one; a dropped one changes nothing.
        EXPECT_EQ(filter.accepted_mask, c.acted_on ? c.mask : BUTTON_RIGHT);
        EXPECT_EQ(filter.accepted_time_us, c.acted_on ? c.time_us : c.accepted_us);
        EXPECT_EQ(filter.window_us, WINDOW_US);
    }
}

// A reading exactly 150 ms after an acceptance is still dropped, so the one at 200 ms acts.
// Dropped readings must not move the accepted time, or a held button would act only once.
TEST(RepeatFilter, AHeldButtonActsOnceEachTimeMoreThanTheWindowHasPassed) {
    repeat_filter filter{150000};
    int acted = 0;
    // Readings of one held button every 50 ms for a second.
    for (uint32_t time_us = 1000000; time_us <= 2000000; time_us += 50000)
        acted += accept_reading(filter, {BUTTON_DOWN, time_us});
    // At 1.0 s, then 200 ms after each acceptance: 1.2, 1.4, 1.6, 1.8, 2.0 s.
    EXPECT_EQ(acted, 6);
}

TEST(RepeatFilter, AForgottenMaskLetsTheSameReadingActAtOnce) {
    repeat_filter filter = accepted_right_at(1000000);
    forget_accepted_mask(filter);
    EXPECT_EQ(filter.accepted_time_us, 1000000u) << "the time stays";
    // No time has passed since the acceptance, so only the cleared mask lets this reading through.
    EXPECT_TRUE(accept_reading(filter, {BUTTON_RIGHT, 1000000}));
    EXPECT_FALSE(accept_reading(filter, {BUTTON_RIGHT, 1000001}));
}

} // namespace
