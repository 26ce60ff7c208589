// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>

// The fuzz input as key events on SDL's dummy display: one byte per button reading, with the
// clock mocked, so that the repeat filters see chosen times and no pause or idle wait sleeps.
// When the bytes run out, a quit request ends the input the way a quit signal would end the
// game; a quit from the buttons (the three-button chord, a confirmed Exit) ends it too, through
// the link-time wrap of quit_program. Either way control comes back to the setjmp on
// feed_input_end.

extern std::jmp_buf feed_input_end;

// Called at every reading, to test what must hold between the steps of the game.
using feed_check_fn = void (*)();

// The dummy display, the mocked time and the quit that returns; once per process.
void open_fed_display(feed_check_fn check);
// A fresh stream: no event queued, no button held, no quit pending.
void start_feed(const uint8_t *data, size_t size);
