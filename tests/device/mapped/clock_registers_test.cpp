// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

// The device's own register layer (built with MANCALA_DEVICE), pointed at a sparse file that
// stands in for /dev/mem. Never call open_hardware here: it would map this machine's memory.
#include "device/clock_registers.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "device/cpu_clock.h"

// Checks that a change of the CPU clock stores the right values, at the right width and place, in
// a file mapped as if it were physical memory. The fixture fills both register blocks of that file
// with 0xFF; a test maps it, calls the clock functions and reads the file back through its own
// descriptor, not through the mapping. The mapping and current_clock_mhz outlive a test, so
// TearDown resets both.
static constexpr off_t CLOCK_BLOCK_ADDRESS = 0x10000000;
static constexpr off_t MEMORY_BLOCK_ADDRESS = 0x13010000;
static constexpr size_t CLOCK_BLOCK_SIZE = 128;
static constexpr size_t MEMORY_BLOCK_SIZE = 144;

class MappedRegisters : public ::testing::Test {
  protected:
    void SetUp() override {
        const char *tmp = std::getenv("TMPDIR");
        path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/mancala_mem_XXXXXX";
        fd_ = mkstemp(path_.data());
        ASSERT_GE(fd_, 0);
        // The file has to reach the end of the higher block: 0x13010000 + 144 = 0x13010090 bytes,
        // about 304 MiB, nearly all of it a hole.
        ASSERT_EQ(ftruncate(fd_, MEMORY_BLOCK_ADDRESS + MEMORY_BLOCK_SIZE), 0);
        // Every byte of both blocks set, so that a store wider than asked would show.
        const std::vector<uint8_t> ones(MEMORY_BLOCK_SIZE, 0xFF);
        ASSERT_EQ(pwrite(fd_, ones.data(), CLOCK_BLOCK_SIZE, CLOCK_BLOCK_ADDRESS),
                  ssize_t(CLOCK_BLOCK_SIZE));
        ASSERT_EQ(pwrite(fd_, ones.data(), MEMORY_BLOCK_SIZE, MEMORY_BLOCK_ADDRESS),
                  ssize_t(MEMORY_BLOCK_SIZE));
        current_clock_mhz = 200;
    }
    void TearDown() override {
        unmap_register_blocks();
        current_clock_mhz = 200;
        // TearDown also runs after a failed ASSERT in SetUp, and fd_ is still -1 if mkstemp
        // failed.
        if (fd_ >= 0)
            close(fd_);
        unlink(path_.c_str());
    }

    uint32_t read_word(off_t address) const {
        uint32_t value = 0;
        EXPECT_EQ(pread(fd_, &value, sizeof value, address), ssize_t(sizeof value));
        return value;
    }
    uint16_t read_half(off_t address) const {
        uint16_t value = 0;
        EXPECT_EQ(pread(fd_, &value, sizeof value, address), ssize_t(sizeof value));
        return value;
    }
    void expect_clock(uint32_t divider, uint32_t multiplier, uint16_t refresh) const {
        EXPECT_EQ(read_word(CLOCK_BLOCK_ADDRESS + 0x6C), divider);
        EXPECT_EQ(read_word(CLOCK_BLOCK_ADDRESS + 0x00), 0x40022220u);
        // The multiplier sits from bit 23 up: 39 gives 0x13800120, 31 gives 0x0F800120.
        EXPECT_EQ(read_word(CLOCK_BLOCK_ADDRESS + 0x10), (multiplier << 23) | 0x120);
        EXPECT_EQ(read_half(MEMORY_BLOCK_ADDRESS + 0x8C), refresh);
        EXPECT_EQ(read_half(MEMORY_BLOCK_ADDRESS + 0x88), refresh);
    }

    std::string path_;
    int fd_ = -1;
};

TEST_F(MappedRegisters, StoresLandAtTheRegistersPhysicalAddresses) {
    ASSERT_EQ(map_register_blocks(path_.c_str()), 1);
    set_cpu_clock(250);
    expect_clock(1, 39, 62);
    // The neighbours of the half-words and of the words keep their bytes.
    EXPECT_EQ(read_half(MEMORY_BLOCK_ADDRESS + 0x8E), 0xFFFF);
    // 0x8A lies between the two refresh half-words at 0x88 and 0x8C, so a 32-bit store to 0x88
    // would overwrite it.
    EXPECT_EQ(read_half(MEMORY_BLOCK_ADDRESS + 0x8A), 0xFFFF);
    EXPECT_EQ(read_word(CLOCK_BLOCK_ADDRESS + 0x04), 0xFFFFFFFFu);
    EXPECT_EQ(read_word(CLOCK_BLOCK_ADDRESS + 0x68), 0xFFFFFFFFu);

    // Closing with the clock raised has to store the lower setting first (multiplier 31 instead of
    // 39) and unmap only then, or the file would still hold the values for 250.
    close_hardware();
    expect_clock(1, 31, 49);
    EXPECT_EQ(register_blocks_mapped(), 0);
}

TEST_F(MappedRegisters, ReleasedRegistersAreNotWrittenAgain) {
    ASSERT_EQ(map_register_blocks(path_.c_str()), 1);
    close_hardware();
    set_cpu_clock(300);
    // Still all ones, so neither call stored anything: close_hardware ran with the clock
    // unchanged, and set_cpu_clock came after the release.
    EXPECT_EQ(read_word(CLOCK_BLOCK_ADDRESS + 0x6C), 0xFFFFFFFFu);
    EXPECT_EQ(read_half(MEMORY_BLOCK_ADDRESS + 0x88), 0xFFFF);
}

TEST_F(MappedRegisters, FailedMappingSaysSoOnceAndWritesNothing) {
    const std::string missing = path_ + ".missing";
    // /dev/null opens but cannot be mapped.
    for (const char *device : {missing.c_str(), "/dev/null"}) {
        SCOPED_TRACE(device);
        current_clock_mhz = 200;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(map_register_blocks(device), 0);
        set_cpu_clock(250);
        close_hardware();
        const std::string said = ::testing::internal::GetCapturedStderr();
        // Compared whole: the two calls after the failed mapping must add no second message, yet
        // the next device in the loop gets its own.
        EXPECT_EQ(said,
                  "unable to map " + std::string(device) + ", the CPU clock stays as it is\n");
        EXPECT_EQ(register_blocks_mapped(), 0);
        EXPECT_EQ(current_clock_mhz, 200);
    }
}
