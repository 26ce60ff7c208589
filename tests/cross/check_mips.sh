#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Builds the whole game for the device's CPU (32-bit little-endian MIPS) in build-mips/, against a
# sysroot of Debian's mipsel libraries (tools/sysroots/mips_sysroot.sh), and runs the core and
# display suites and the staged game under user-mode emulation (qemu-mipsel, SDL's dummy back-end).
# MANCALA_CROSS_PREFIX names another cross compiler, such as an SDK's (/opt/sdk/bin/mipsel-linux-),
# and MANCALA_SYSROOT that SDK's tree of libraries, taken instead of Debian's.
set -euo pipefail
cd "$(dirname "$0")/../.."
. setup.sh

packages=$MIPS_PACKAGES
[ -z "${MANCALA_CROSS_PREFIX:-}" ] || packages=${packages/g++-mipsel-linux-gnu/}
# shellcheck disable=SC2086
ensure_packages $packages
sysroot=${MANCALA_SYSROOT:-$(tools/sysroots/mips_sysroot.sh)}

# Never a device build here: the emulated tests would reach this machine's /dev/mem (CMake
# refuses one as well).
configure_cross_build build-mips "$sysroot" \
    ${MANCALA_CROSS_PREFIX:+-DMANCALA_CROSS_PREFIX="$MANCALA_CROSS_PREFIX"} \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMANCALA_CORE_ONLY=OFF -DMANCALA_BENCH=OFF \
    -DMANCALA_DEVICE=OFF
jobs=$(build_jobs)
cmake --build build-mips -j "$jobs"
ctest --test-dir build-mips --output-on-failure -j "$jobs"
