#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Installs both layouts from a build folder ($1, build-test/ by default): the handheld's folder
# into a temporary prefix, checking that it holds exactly what the game needs and playing the
# first flows from a copy of it; and the desktop's, staged with DESTDIR, checking where each file
# goes and validating the menu entry and the AppStream metadata.
# Run by ctest as Install.BothLayoutsHoldWhatTheyShouldAndTheFolderRuns.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build-test}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Lists the files and empty folders under $1, sorted, one line.
list_tree() {
    (cd "$1" && find . -mindepth 1 \( -type f -o -type d -empty \) | LC_ALL=C sort | tr '\n' ' ')
}

# Compares the tree under $2 with the names in $3; $1 says which install it is.
expect_tree() {
    local found expected
    found=$(list_tree "$2")
    expected=$(echo "$3" | tr ' ' '\n' | grep -v '^$' | LC_ALL=C sort | tr '\n' ' ')
    if [ "$found" != "$expected" ]; then
        echo "install_layouts: the $1 install differs" >&2
        echo "  expected: $expected" >&2
        echo "  found:    $found" >&2
        exit 1
    fi
}

pictures="background.png board.png help.png help.txt images/down-12x12.png images/up-12x12.png"
pictures="$pictures splash.png"
for n in 00 01 02 03 04 05 06 07 08 09 10; do
    pictures="$pictures images/stone$n-50x50.png"
done

folder=$work/handheld
cmake --install "$build" --component handheld --prefix "$folder" >/dev/null
expected="./mancala ./scr"
for f in $pictures; do expected="$expected ./$f"; done
expect_tree handheld "$folder" "$expected"
[ -x "$folder/mancala" ] || { echo "install_layouts: mancala is not executable" >&2; exit 1; }

stage=$work/stage
DESTDIR=$stage cmake --install "$build" >/dev/null
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
data=share/games/mancala-awari
name=mancala-awari
expected="games/$name share/applications/$name.desktop share/man/man6/$name.6"
expected="$expected share/metainfo/$name.metainfo.xml"
for size in 16 22 24 32 48 64 128; do
    expected="$expected share/icons/hicolor/${size}x$size/apps/$name.png"
done
for f in $pictures; do expected="$expected $data/$f"; done
# Nothing outside the prefix, and no scr/ nor pictures straight in it.
expect_tree desktop "$stage" "$(for f in $expected; do printf '.%s/%s ' "$prefix" "$f"; done)"
prefix=$stage$prefix

desktop-file-validate "$prefix/share/applications/$name.desktop"
# The game has no domain of its own to give it a reverse-DNS id; every other finding fails.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
    "$prefix/share/metainfo/$name.metainfo.xml" >/dev/null
for size in 16 22 24 32 48 64 128; do
    identify -format '%w %h\n' "$prefix/share/icons/hicolor/${size}x$size/apps/$name.png" |
        grep -qx "$size $size" || { echo "install_layouts: the ${size}px icon is not ${size}x$size" >&2; exit 1; }
done
man --warnings -l "$prefix/share/man/man6/$name.6" 2>&1 >/dev/null | grep . &&
    { echo "install_layouts: the manual page has warnings" >&2; exit 1; }

MANCALA_E2E_RUN_DIR=$folder "$build/tests/e2e_tests" \
    --gtest_filter='GameFlow.ReturnSkips*:GameFlow.HumanAgainstHuman*'
echo "install_layouts: both installs hold what they should, and the folder runs"
