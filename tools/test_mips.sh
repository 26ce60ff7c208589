#!/usr/bin/env bash
# Builds the game logic that needs no display for the device's CPU (32-bit little-endian MIPS)
# in build-mips/ and runs its tests under user-mode emulation (qemu-mipsel).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh

ensure_packages cmake make g++-mipsel-linux-gnu qemu-user libgtest-dev

jobs=$(nproc 2>/dev/null || echo 2)
# Never a device build here: the emulated tests would reach this machine's /dev/mem.
cmake -S . -B build-mips -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mipsel.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMANCALA_CORE_ONLY=ON -DMANCALA_BENCH=OFF \
    -DMANCALA_DEVICE=OFF
cmake --build build-mips -j "$jobs"
ctest --test-dir build-mips --output-on-failure -j "$jobs"
