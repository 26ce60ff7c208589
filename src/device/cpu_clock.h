#pragma once

#include <cstdint>

// The clock last programmed, in MHz; the device is taken to start at 200.
extern int32_t current_clock_mhz;

// Maps the clock registers; called first thing at start-up.
void open_hardware();
// Programs a clock of 160 to 430 MHz; other values, and the current clock, write nothing.
void set_cpu_clock(int mhz);
void write_clock_registers(uint32_t hz);
// Puts the clock back to 200 MHz when needed, then releases the registers.
void close_hardware();
