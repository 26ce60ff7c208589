// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "platform/repeat_filter.h"

bool accept_reading(repeat_filter &filter, const button_sample &sample) {
    // Unsigned, so the difference is right across the wrap of the microsecond time.
    const uint32_t since_us = sample.time_us - filter.accepted_time_us;
    if (sample.mask == filter.accepted_mask && since_us <= filter.window_us)
        return false;
    filter.accepted_mask = sample.mask;
    filter.accepted_time_us = sample.time_us;
    return true;
}

void forget_accepted_mask(repeat_filter &filter) {
    filter.accepted_mask = 0;
}
