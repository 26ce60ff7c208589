#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each of them, side by side,
# for the given number of seconds (default 60) on the committed seed corpus: each run is a ctest
# test of that tree (Fuzz.<target>).
# Usage: tests/fuzz/fuzz.sh [seconds] [target ...]
#   targets: config_file help_text rules_search pictures help_viewer key_stream
# The last three draw on SDL's dummy display.
# New inputs go to build-fuzz/corpus/<target>; a crash is saved as build-fuzz/crash-<target>-*.
set -euo pipefail
cd "$(dirname "$0")/../.."
. setup.sh

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(config_file help_text rules_search pictures help_viewer key_stream)

# shellcheck disable=SC2086
ensure_packages $FUZZ_PACKAGES

CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMANCALA_CORE_ONLY=OFF \
    -DMANCALA_FUZZ=ON -DMANCALA_TESTS=OFF -DMANCALA_BENCH=OFF -DMANCALA_FUZZ_SECONDS="$seconds" \
    >/dev/null
# Only the targets: the game itself is not linked with the sanitizers' run-time here.
cmake --build build-fuzz -j "$(build_jobs)" --target "${targets[@]/%/_fuzz}"

echo "fuzzing ${targets[*]} for ${seconds}s each"
pattern="^Fuzz\\.($(IFS='|'; echo "${targets[*]}"))\$"
ctest --test-dir build-fuzz --output-on-failure -L fuzz -R "$pattern" -j ${#targets[@]}
