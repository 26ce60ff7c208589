#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Configures a device build (MANCALA_DEVICE=ON) with the cross toolchain, whose tests would run
# under the emulator and map this machine's /dev/mem, and fails unless CMake refuses it. The
# same device build without tests must still configure.
# Usage: device_build_refused.sh SOURCE_DIR TOOLCHAIN_FILE [CROSS_PREFIX]
set -u
source_dir=$1
toolchain=$2
prefix=${3:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

configure() {
    local name=$1
    shift
    # The logic alone and no sysroot: quick, and nothing the guard could depend on.
    cmake -S "$source_dir" -B "$work/$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        ${prefix:+-DMANCALA_CROSS_PREFIX="$prefix"} -DMANCALA_SYSROOT= -DMANCALA_CORE_ONLY=ON \
        -DMANCALA_BENCH=OFF -DMANCALA_DEVICE=ON "$@" >"$work/$name.log" 2>&1
}

if configure with-tests; then
    echo "a device build with emulated tests was configured:" >&2
    cat "$work/with-tests.log" >&2
    exit 1
fi
# CMake wraps long messages over several lines.
if ! tr -s ' \n' '  ' <"$work/with-tests.log" | grep -q "must not run its tests under the emulator"; then
    echo "the device build was refused, but not by the guard:" >&2
    cat "$work/with-tests.log" >&2
    exit 1
fi
if ! configure without-tests -DMANCALA_TESTS=OFF; then
    echo "the device build without tests was refused too:" >&2
    cat "$work/without-tests.log" >&2
    exit 1
fi
echo "the device build configures only without emulated tests"
