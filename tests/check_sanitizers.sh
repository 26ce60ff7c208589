#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Builds the unit and integration suites with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs them. Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
. setup.sh
# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES

jobs=$(build_jobs)
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DMANCALA_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-sanitize -j "$jobs"
# Pictures and help lines are kept for the whole run by design, and SDL keeps its own;
# leaks at exit are not faults here.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -L "core|display"
