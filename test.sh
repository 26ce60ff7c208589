#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every test. Exits 0 only when all of them pass.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh

ensure_packages $BUILD_PACKAGES $PACKAGE_PACKAGES $LICENCE_PACKAGES xvfb xauth xdotool imagemagick strace libx11-dev clang-format
# Every file states its licence and copyright (build folders are left out by .gitignore).
reuse lint --quiet || { reuse lint | tail -n 20 >&2; echo "test.sh: reuse lint failed" >&2; exit 1; }
# A release refuses a changed tree and a missing tool, and a failed one leaves nothing behind.
tests/release/release_refusals.sh
tests/release/source_archive.sh
build_project -DCMAKE_BUILD_TYPE=RelWithDebInfo

ctest --test-dir "$TEST_BUILD_DIR" --output-on-failure -j "$(build_jobs)"
# The display and end-to-end suites again on sdl12-compat, SDL 1.2 as newer distributions ship it.
tools/test_sdl12_compat.sh "$TEST_BUILD_DIR"
tools/test_package.sh
# The device's program without its clock layer, built once for the checks of it that follow (its
# sysroot too, when the cache holds none of this recipe), each within a time limit of its own.
stage=$(timeout 1500 tools/device_release.sh --check-build) ||
    { echo "test.sh: the device's check build failed or ran past its 25 minutes" >&2; exit 1; }
# The handheld's archive and its sources archive, packed from that build as a release packs them.
tests/release/device_pieces.sh "$stage"
timeout 600 tests/board/check_board.sh "$stage" ||
    { echo "test.sh: the emulated board check failed or ran past its 10 minutes" >&2; exit 1; }
tests/cross/device_binary.sh "$stage"
timeout 900 tests/web/check_web.sh ||
    { echo "test.sh: the web check failed or ran past its 15 minutes" >&2; exit 1; }
# The web program's sources archive, packed from the sysroot that build used.
tests/web/web_sources.sh dist/web
# Both sources archives build those programs again from themselves alone, and relink them
# against a changed SDL.
tests/release/sources_rebuild.sh "$stage" dist/web
# Each builds a tree of its own (another compiler or other flags) and runs its checks by ctest.
tools/test_mips.sh
tools/test_sanitizers.sh
tools/fuzz.sh 20
