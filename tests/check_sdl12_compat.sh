#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Runs the display and end-to-end suites of a build folder ($1, build-test/ by default) again on
# sdl12-compat, the SDL 1.2 that newer distributions ship over SDL 2, unpacked into a cache by
# tools/sysroots/sdl12_compat.sh: the game and its tests find it first through LD_LIBRARY_PATH, and
# the system's own SDL 1.2 stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
. setup.sh
# shellcheck disable=SC2086
ensure_packages $SDL12_COMPAT_PACKAGES
build=${1:-$TEST_BUILD_DIR}

libraries=$(tools/sysroots/sdl12_compat.sh)
export LD_LIBRARY_PATH="$libraries${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
# Each program must load it, or the suites below would only repeat the classic library's run.
for program in "$build/tests/display_tests" "$build/run/mancala"; do
    loaded=$(ldd "$program")
    if ! grep -q 'sdl12-compat/libSDL-1\.2\.so' <<<"$loaded"; then
        echo "check_sdl12_compat: $program does not load sdl12-compat:" >&2
        grep -i sdl <<<"$loaded" >&2
        exit 1
    fi
done
ctest --test-dir "$build" -L 'display|e2e' --output-on-failure -j "$(build_jobs)"
