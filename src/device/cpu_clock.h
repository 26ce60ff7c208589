#pragma once

#include <cstdint>

// The clock last programmed, in MHz.
extern int32_t current_clock_mhz;

void open_hardware();
void set_cpu_clock(int mhz);
void write_clock_registers(uint32_t hz);
void close_hardware();
