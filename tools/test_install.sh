#!/usr/bin/env bash
# Installs the game of a build folder ($1, build-test/ by default) into a temporary prefix, checks
# that the folder holds exactly what the game needs, and plays the first flows from a copy of it.
# Run by ctest as Install.FolderHoldsTheGameAndRuns.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-test}")

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

expected="./background.png ./board.png ./help.png ./help.txt ./images/down-12x12.png"
for n in 00 01 02 03 04 05 06 07 08 09 10; do
    expected="$expected ./images/stone$n-50x50.png"
done
expected="$expected ./images/up-12x12.png ./mancala ./scr ./splash.png"
found=$(cd "$prefix" && find . -mindepth 1 \( -type f -o -type d -empty \) | LC_ALL=C sort | tr '\n' ' ')
expected=$(echo "$expected" | tr ' ' '\n' | LC_ALL=C sort | tr '\n' ' ')
if [ "$found" != "$expected" ]; then
    echo "test_install: the installed folder differs" >&2
    echo "  expected: $expected" >&2
    echo "  found:    $found" >&2
    exit 1
fi
[ -x "$prefix/mancala" ] || { echo "test_install: mancala is not executable" >&2; exit 1; }

MANCALA_E2E_RUN_DIR=$prefix "$build/tests/e2e_tests" \
    --gtest_filter='GameFlow.ReturnSkips*:GameFlow.HumanAgainstHuman*'
echo "test_install: the installed folder runs"
