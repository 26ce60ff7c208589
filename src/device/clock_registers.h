// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#if !MANCALA_DEVICE
#include <vector>
#endif

// The two blocks of hardware registers that set the CPU clock. On the device they are mapped
// from /dev/mem; in every other build they are an image in memory, since writing to those
// physical addresses anywhere else would corrupt memory. Nothing but this file opens /dev/mem.

enum register_block_id : uint8_t {
    REGISTER_BLOCK_CLOCK = 0,  // 128 bytes at physical 0x10000000
    REGISTER_BLOCK_MEMORY = 1, // 144 bytes at physical 0x13010000
};

inline constexpr char REGISTER_DEVICE_PATH[] = "/dev/mem";

// Returns 1 when both blocks are mapped. On the device, a failure maps neither block, says so
// once on stderr and leaves every later store undone. Off the device nothing is opened and
// the path is not used.
int map_register_blocks(const char *device_path);
void unmap_register_blocks();
int register_blocks_mapped();

// One store each, of exactly this width. Stores to an unmapped block, outside a block or off
// the width's alignment are dropped.
void store_register_word(register_block_id block, uint32_t offset, uint32_t value);
void store_register_half(register_block_id block, uint32_t offset, uint16_t value);

#if !MANCALA_DEVICE
// Every store that reached the image, in order.
struct register_store {
    register_block_id block;
    uint32_t offset;
    uint32_t width_bytes;
    uint32_t value;
};

const std::vector<register_store> &register_store_log();
void clear_register_store_log();
#endif
