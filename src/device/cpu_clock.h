// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// The clocks that may be programmed.
constexpr int32_t CLOCK_MIN_MHZ = 160;
constexpr int32_t CLOCK_MAX_MHZ = 430;
// The device is taken to run at this clock when the game starts, and is given it back at exit.
constexpr int32_t CLOCK_EXIT_MHZ = 200;

// The clock last programmed, in MHz.
extern int32_t current_clock_mhz;

// Maps the clock registers; called first thing at start-up.
void open_hardware();
// Programs a clock of 160 to 430 MHz; other values, and the current clock, write nothing.
void set_cpu_clock(int mhz);
void write_clock_registers(uint32_t hz);
// Puts the clock back to 200 MHz when needed, then releases the registers.
void close_hardware();
