// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "device/clock_registers.h"

#include <array>

#if MANCALA_DEVICE
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#endif

// Gives the clock code checked stores into two register blocks, described by one table that
// mapping fills and unmapping clears. A store finds its address through that table and is dropped
// while the block has no base, so mapping must come first. Device builds map physical memory;
// other builds point the table at arrays and log the stores that got through.
struct register_block {
    uint32_t physical_address;
    uint32_t size_bytes;
    volatile uint8_t *base; // null while not mapped
};

// Indexed by register_block_id, so the order must follow that enum; the sizes must match the image
// arrays below.
static std::array<register_block, 2> blocks{{
    {0x10000000, 128, nullptr},
    {0x13010000, 144, nullptr},
}};

int register_blocks_mapped() {
    return blocks[REGISTER_BLOCK_CLOCK].base && blocks[REGISTER_BLOCK_MEMORY].base ? 1 : 0;
}

#if MANCALA_DEVICE

// Open only while both blocks are mapped, so it also tells a repeated map call that there is
// nothing to do.
static int device_fd = -1;

static void unmap_blocks() {
    for (register_block &block : blocks) {
        if (block.base) {
            munmap(const_cast<uint8_t *>(block.base), block.size_bytes);
            block.base = nullptr;
        }
    }
}

int map_register_blocks(const char *device_path) {
    if (device_fd >= 0)
        return 1;
    const int fd = open(device_path, O_RDWR);
    if (fd >= 0) {
        bool mapped = true;
        for (register_block &block : blocks) {
            void *const address = mmap(nullptr, block.size_bytes, PROT_READ | PROT_WRITE,
                                       MAP_SHARED, fd, block.physical_address);
            // mmap reports failure with MAP_FAILED, not null. A block not reached keeps its null
            // base, which unmap_blocks skips.
            if (address == MAP_FAILED) {
                mapped = false;
                break;
            }
            block.base = static_cast<volatile uint8_t *>(address);
        }
        if (mapped) {
            device_fd = fd;
            return 1;
        }
        // Half a set of registers would program half a clock: keep neither block.
        unmap_blocks();
        // device_fd is still -1 here, so a later call tries again.
        close(fd);
    }
    std::fprintf(stderr, "unable to map %s, the CPU clock stays as it is\n", device_path);
    return 0;
}

void unmap_register_blocks() {
    unmap_blocks();
    if (device_fd >= 0) {
        close(device_fd);
        device_fd = -1;
    }
}

static void record_store(register_block_id, uint32_t, uint32_t, uint32_t) {}

#else

// Word-typed so that the word and half-word stores are aligned as they are on the device.
static std::array<uint32_t, 128 / 4> clock_image{};
static std::array<uint32_t, 144 / 4> memory_image{};
static std::vector<register_store> store_log;

int map_register_blocks(const char *) {
    blocks[REGISTER_BLOCK_CLOCK].base = reinterpret_cast<volatile uint8_t *>(clock_image.data());
    blocks[REGISTER_BLOCK_MEMORY].base = reinterpret_cast<volatile uint8_t *>(memory_image.data());
    return 1;
}

// Clears only the bases: the image words and the log keep their contents.
void unmap_register_blocks() {
    for (register_block &block : blocks)
        block.base = nullptr;
}

static void record_store(register_block_id block, uint32_t offset, uint32_t width_bytes,
                         uint32_t value) {
    store_log.push_back({block, offset, width_bytes, value});
}

const std::vector<register_store> &register_store_log() {
    return store_log;
}

void clear_register_store_log() {
    store_log.clear();
}

#endif

// The width is subtracted from the size because adding it to a huge offset could wrap round. In
// the 144-byte block a half-word at 140 passes (140 <= 142), while one at 144 gives null.
static volatile uint8_t *register_address(register_block_id id, uint32_t offset,
                                          uint32_t width_bytes) {
    if (id >= blocks.size())
        return nullptr;
    const register_block &block = blocks[id];
    if (!block.base || offset % width_bytes != 0 || offset > block.size_bytes - width_bytes)
        return nullptr;
    return block.base + offset;
}

// Volatile stores: the compiler may neither merge, reorder nor drop them.
void store_register_word(register_block_id block, uint32_t offset, uint32_t value) {
    volatile uint8_t *const address = register_address(block, offset, 4);
    if (!address)
        return;
    *reinterpret_cast<volatile uint32_t *>(address) = value;
    // Comes after the address check, so dropped stores are never logged.
    record_store(block, offset, 4, value);
}

void store_register_half(register_block_id block, uint32_t offset, uint16_t value) {
    volatile uint8_t *const address = register_address(block, offset, 2);
    if (!address)
        return;
    *reinterpret_cast<volatile uint16_t *>(address) = value;
    record_store(block, offset, 2, value);
}
