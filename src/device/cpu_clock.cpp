#include "device/cpu_clock.h"

int32_t current_clock_mhz = 200;

void open_hardware() {}

void set_cpu_clock(int mhz) { (void)mhz; }

void write_clock_registers(uint32_t hz) { (void)hz; }

void close_hardware() {}
