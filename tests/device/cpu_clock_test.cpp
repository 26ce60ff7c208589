// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "device/cpu_clock.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "device/clock_registers.h"

// A device build programs the real registers; these read the in-memory image instead.
#if !MANCALA_DEVICE

static bool operator==(const register_store &a, const register_store &b) {
    // The width counts as well: the same value stored as 2 bytes and as 4 is a different store.
    return a.block == b.block && a.offset == b.offset && a.width_bytes == b.width_bytes &&
           a.value == b.value;
}

// GoogleTest finds this overload by argument type and uses it to print the stores when a
// comparison fails. std::hex stays in force on a stream, so std::dec follows each use.
static void PrintTo(const register_store &s, std::ostream *out) {
    *out << "{block " << int(s.block) << ", 0x" << std::hex << s.offset << std::dec << ", "
         << s.width_bytes << " bytes, 0x" << std::hex << s.value << std::dec << "}";
}

// The five stores of one clock, in the order and widths the hardware wants them.
static std::vector<register_store> clock_stores(uint32_t divider, uint32_t multiplier,
                                                uint32_t refresh) {
    // The multiplier sits above bit 22, clear of the fixed low bits: 31 gives 0x0F800000 | 0x120 =
    // 0x0F800120. The refresh count goes to two registers, 0x8C before 0x88, and comparing vectors
    // makes that order part of the test.
    return {
        {REGISTER_BLOCK_CLOCK, 0x6C, 4, divider},
        {REGISTER_BLOCK_CLOCK, 0x00, 4, 0x40022220},
        {REGISTER_BLOCK_CLOCK, 0x10, 4, (multiplier << 23) | 0x120},
        {REGISTER_BLOCK_MEMORY, 0x8C, 2, refresh},
        {REGISTER_BLOCK_MEMORY, 0x88, 2, refresh},
    };
}

static const std::vector<register_store> STORES_AT_200_MHZ = clock_stores(1, 31, 49);

// The clock, the mapping and the store log are globals shared by the tests, so the fixture resets
// them on both sides of each one.
class CpuClock : public ::testing::Test {
  protected:
    void SetUp() override {
        unmap_register_blocks();
        current_clock_mhz = 200;
        open_hardware();
        // Cleared last, so that a test sees only the stores it causes itself and none from opening
        // the hardware.
        clear_register_store_log();
    }
    void TearDown() override {
        unmap_register_blocks();
        current_clock_mhz = 200;
        clear_register_store_log();
    }
};

TEST_F(CpuClock, EachClockStoresItsRegisterValuesInOrder) {
    struct row {
        int mhz;
        uint32_t divider;
        uint32_t multiplier;
        // It depends on the period in whole nanoseconds: 350, 400 and 430 MHz all truncate to 2 ns
        // and share 123.
        uint32_t refresh;
    };
    // 170 and 200 share a 5 ns period and so the refresh count.
    const row rows[] = {
        {160, 0, 24, 41}, {170, 0, 26, 49},  {200, 1, 31, 49},  {250, 1, 39, 62},
        {300, 2, 48, 82}, {350, 2, 56, 123}, {400, 3, 64, 123}, {430, 3, 69, 123},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.mhz);
        clear_register_store_log();
        // Takes Hz, not MHz. Calling it directly bypasses set_cpu_clock's check for an unchanged
        // clock, so the 200 row stores its values too.
        write_clock_registers(static_cast<uint32_t>(r.mhz) * 1000000);
        EXPECT_EQ(register_store_log(), clock_stores(r.divider, r.multiplier, r.refresh));
    }
}

TEST_F(CpuClock, OnlyClocksFrom160To430AreProgrammed) {
    struct row {
        int mhz;
        bool programmed;
    };
    // 0 is what an unreadable clock in the configuration file becomes.
    const row rows[] = {{159, false}, {160, true}, {430, true},
                        {431, false}, {0, false},  {-250, false}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.mhz);
        // Each row starts from 200, so a refused clock shows as 200 left in place and not as the
        // value of the row before.
        current_clock_mhz = 200;
        clear_register_store_log();
        set_cpu_clock(r.mhz);
        EXPECT_EQ(current_clock_mhz, r.programmed ? r.mhz : 200);
        EXPECT_EQ(register_store_log().size(), r.programmed ? 5u : 0u);
    }
}

TEST_F(CpuClock, SameClockTwiceWritesOnce) {
    set_cpu_clock(250);
    set_cpu_clock(250);
    // One set of five stores, not ten: the second call finds 250 already current.
    EXPECT_EQ(register_store_log(), clock_stores(1, 39, 62));
    EXPECT_EQ(current_clock_mhz, 250);
}

TEST_F(CpuClock, TwoHundredRightAfterStartUpWritesNothing) {
    set_cpu_clock(200);
    EXPECT_TRUE(register_store_log().empty());
    EXPECT_EQ(current_clock_mhz, 200);
}

TEST_F(CpuClock, ExitAfterAnotherClockRestores200BeforeReleasingTheRegisters) {
    set_cpu_clock(250);
    // Drops the stores made for 250, leaving only those of close_hardware. It has to restore the
    // clock while the blocks are mapped, since stores made without them are lost.
    clear_register_store_log();
    close_hardware();
    EXPECT_EQ(register_store_log(), STORES_AT_200_MHZ);
    EXPECT_EQ(current_clock_mhz, 200);
    EXPECT_EQ(register_blocks_mapped(), 0);
}

TEST_F(CpuClock, ExitAt200WritesNothing) {
    set_cpu_clock(250);
    set_cpu_clock(200);
    clear_register_store_log();
    close_hardware();
    // The clock is back at 200 before the exit, so there is nothing to restore, but the blocks are
    // still released.
    EXPECT_TRUE(register_store_log().empty());
    EXPECT_EQ(register_blocks_mapped(), 0);
}

TEST_F(CpuClock, ClockSetWithoutRegistersIsKeptButStoresNothing) {
    unmap_register_blocks();
    set_cpu_clock(300);
    // The requested clock is recorded even though no register could take it.
    EXPECT_EQ(current_clock_mhz, 300);
    EXPECT_TRUE(register_store_log().empty());
}

TEST_F(CpuClock, ImpossibleFrequenciesDoNotDivideByZero) {
    // Called directly because set_cpu_clock would refuse both frequencies before any division.
    write_clock_registers(0);
    EXPECT_TRUE(register_store_log().empty());

    // A 0 ns period at 2 GHz: the refresh count takes its cap.
    write_clock_registers(2000000000);
    // ASSERT stops the test here, because indexing a shorter log below would read past its end.
    // Entries 3 and 4 are the two refresh stores.
    ASSERT_EQ(register_store_log().size(), 5u);
    EXPECT_EQ(register_store_log()[3].value, 255u);
    EXPECT_EQ(register_store_log()[4].value, 255u);
}

TEST_F(CpuClock, StoresOutsideABlockOrOffTheirAlignmentAreDropped) {
    struct row {
        register_block_id block;
        uint32_t offset;
        uint32_t width_bytes;
        bool stored;
    };
    // The accepted rows are the last aligned places: 0x7C + 4 = 0x80 and 0x8E + 2 = 0x90. Offset
    // 0x02 lies inside its block but is not a multiple of 4. 0xFFFFFFFE is even, and adding 2
    // wraps to 0 in 32 bits, so a plain check of offset plus width against the size would let it
    // through.
    const row rows[] = {
        {REGISTER_BLOCK_CLOCK, 0x7C, 4, true},   {REGISTER_BLOCK_CLOCK, 0x80, 4, false},
        {REGISTER_BLOCK_CLOCK, 0x7E, 4, false},  {REGISTER_BLOCK_CLOCK, 0x02, 4, false},
        {REGISTER_BLOCK_MEMORY, 0x8E, 2, true},  {REGISTER_BLOCK_MEMORY, 0x90, 2, false},
        {REGISTER_BLOCK_MEMORY, 0x89, 2, false}, {REGISTER_BLOCK_MEMORY, 0xFFFFFFFE, 2, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(::testing::Message() << int(r.block) << " 0x" << std::hex << r.offset);
        clear_register_store_log();
        if (r.width_bytes == 4)
            store_register_word(r.block, r.offset, 7);
        else
            store_register_half(r.block, r.offset, 7);
        EXPECT_EQ(register_store_log().size(), r.stored ? 1u : 0u);
    }
}

#endif
