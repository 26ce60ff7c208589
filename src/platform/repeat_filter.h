// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "platform/buttons.h"

// The one repeat rule of every screen: a reading equal to the last accepted one, within
// window_us of it, is dropped. read_buttons reports a held button on every call, so a held
// button acts when pressed and again each time more than window_us has passed.
struct repeat_filter {
    uint32_t window_us;
    button_mask accepted_mask = 0;
    uint32_t accepted_time_us = 0;
};

// True when the reading is to be acted on; it then becomes the accepted one.
bool accept_reading(repeat_filter &filter, const button_sample &sample);
// The next reading acts whatever it holds; the accepted time stays as it was.
void forget_accepted_mask(repeat_filter &filter);
