// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "device/cpu_clock.h"

#include "device/clock_registers.h"

static constexpr uint32_t CLOCK_HZ_PER_MHZ = 1000000;
static constexpr uint32_t CLOCK_NS_PER_S = 1000000000;
static constexpr uint32_t CLOCK_DIVIDER_STEP_HZ = 96000000;
static constexpr uint32_t CLOCK_MULTIPLIER_STEP_HZ = 6000000;

// Byte offsets within the clock block (words) and the memory block (half-words).
static constexpr uint32_t CLOCK_CONTROL_REG = 0x00;
static constexpr uint32_t CLOCK_PLL_REG = 0x10;
static constexpr uint32_t CLOCK_DIVIDER_REG = 0x6C;
static constexpr uint32_t REFRESH_COUNT_REG_LOW = 0x88;
static constexpr uint32_t REFRESH_COUNT_REG_HIGH = 0x8C;

static constexpr uint32_t CLOCK_CONTROL_VALUE = 0x40022220;
static constexpr uint32_t CLOCK_PLL_LOW_BITS = 0x120;
static constexpr uint32_t CLOCK_PLL_MULTIPLIER_SHIFT = 23;
static constexpr uint32_t REFRESH_INTERVAL_NS = 15625;
static constexpr uint32_t REFRESH_CYCLES_PER_COUNT = 64;
static constexpr uint32_t REFRESH_COUNT_MAX = 255;

// Starts at the exit clock without reading the device, so a first request for 200 MHz writes
// nothing.
int32_t current_clock_mhz = CLOCK_EXIT_MHZ;

// Integer division truncates at each step. At 200 MHz the period is 5 ns, 15625 / 5 / 64 gives 48,
// and the added 1 makes 49. hz must not be 0.
static uint16_t refresh_count(uint32_t hz) {
    const uint32_t period_ns = CLOCK_NS_PER_S / hz;
    // Above 1 GHz the period rounds down to 0 ns; the capped count then refreshes more often
    // than needed, which is safe.
    if (period_ns == 0)
        return REFRESH_COUNT_MAX;
    const uint32_t count = REFRESH_INTERVAL_NS / period_ns / REFRESH_CYCLES_PER_COUNT + 1;
    return static_cast<uint16_t>(count > REFRESH_COUNT_MAX ? REFRESH_COUNT_MAX : count);
}

void open_hardware() {
    map_register_blocks(REGISTER_DEVICE_PATH);
}

void set_cpu_clock(int mhz) {
    // Values out of range are dropped, not clamped, and current_clock_mhz keeps its value.
    if (mhz < CLOCK_MIN_MHZ || mhz > CLOCK_MAX_MHZ || mhz == current_clock_mhz)
        return;
    current_clock_mhz = mhz;
    write_clock_registers(static_cast<uint32_t>(mhz) * CLOCK_HZ_PER_MHZ);
}

void write_clock_registers(uint32_t hz) {
    // No clock runs at 0 Hz, and its refresh period would divide by zero.
    if (hz == 0)
        return;
    // 200 MHz gives 200 / 96 - 1 = 1. The quotient must be at least 1 or the unsigned subtraction
    // wraps; the 160 MHz minimum ensures that for set_cpu_clock.
    store_register_word(REGISTER_BLOCK_CLOCK, CLOCK_DIVIDER_REG, hz / CLOCK_DIVIDER_STEP_HZ - 1);
    store_register_word(REGISTER_BLOCK_CLOCK, CLOCK_CONTROL_REG, CLOCK_CONTROL_VALUE);
    // 200 MHz gives 200 / 6 - 2 = 31 in the multiplier field. The division truncates, so 198 to
    // 203 MHz share that value.
    store_register_word(REGISTER_BLOCK_CLOCK, CLOCK_PLL_REG,
                        ((hz / CLOCK_MULTIPLIER_STEP_HZ - 2) << CLOCK_PLL_MULTIPLIER_SHIFT) |
                            CLOCK_PLL_LOW_BITS);
    const uint16_t count = refresh_count(hz);
    store_register_half(REGISTER_BLOCK_MEMORY, REFRESH_COUNT_REG_HIGH, count);
    store_register_half(REGISTER_BLOCK_MEMORY, REFRESH_COUNT_REG_LOW, count);
}

void close_hardware() {
    if (current_clock_mhz != CLOCK_EXIT_MHZ) {
        // The clock is restored while the registers are still mapped.
        current_clock_mhz = CLOCK_EXIT_MHZ;
        write_clock_registers(static_cast<uint32_t>(CLOCK_EXIT_MHZ) * CLOCK_HZ_PER_MHZ);
    }
    unmap_register_blocks();
}
