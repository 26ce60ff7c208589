#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every test, stage by stage. Exits 0 only when all of them pass.
#   ./test.sh              every stage, in the order of the table below
#   ./test.sh NAME...      only those stages (each builds what it needs)
#   ./test.sh --list       the stages' names, one a line
# What the stages to run need is installed first, all at once; without root nothing is built
# until one line names every package that is missing.
set -euo pipefail
cd "$(dirname "$0")"
. setup.sh

# One row a stage: its name, its time limit in minutes, "root" when it runs only with root rights
# (skipped, and said so, without them), the Debian packages it needs, and its command.
STAGES="
licences         |  5 |      | $LICENCE_PACKAGES         | check_licences
release-refusals | 10 |      | $RELEASE_PACKAGES         | tests/release/release_refusals.sh
source-archive   |  5 |      | git                       | tests/release/source_archive.sh
suites           | 30 |      | $SUITE_PACKAGES           | build_tests && ctest_tests
sdl12-compat     | 20 |      | $SDL12_COMPAT_PACKAGES    | build_tests && tests/check_sdl12_compat.sh
package          | 30 | root | $PACKAGE_TEST_PACKAGES    | tests/package/check_package.sh
device-build     | 25 |      | $DEVICE_PACKAGES          | tools/release/device_release.sh --check-build
device-pieces    | 10 |      | $DEVICE_PACKAGES git      | on_device_stage tests/release/device_pieces.sh
board            | 10 |      | $BOARD_PACKAGES           | on_device_stage tests/board/check_board.sh
device-binary    | 15 |      | $DEVICE_BINARY_PACKAGES   | on_device_stage tests/cross/device_binary.sh
web              | 15 |      | $WEB_CHECK_PACKAGES       | tests/web/check_web.sh
web-sources      | 10 |      | $WEB_PACKAGES git         | on_web_site tests/web/web_sources.sh
sources-rebuild  | 20 |      | $REBUILD_PACKAGES         | on_device_stage_and_web_site tests/release/sources_rebuild.sh
mips             | 30 |      | $MIPS_PACKAGES            | tests/cross/check_mips.sh
sanitizers       | 30 |      | $BUILD_PACKAGES           | tests/check_sanitizers.sh
fuzz             | 10 |      | $FUZZ_PACKAGES            | tests/fuzz/fuzz.sh 20
"

# The stages' own steps, run in a shell of their own under the stage's time limit.
# Every file states its licence and copyright (build folders are left out by .gitignore).
check_licences() {
    reuse lint --quiet || {
        reuse lint | tail -n 20 >&2
        echo "reuse lint failed" >&2
        return 1
    }
}
build_tests() { build_project -DCMAKE_BUILD_TYPE=RelWithDebInfo; }
ctest_tests() { ctest --test-dir "$TEST_BUILD_DIR" --output-on-failure -j "$(build_jobs)"; }
# Runs "$@" on the staged play folder of the device's program without its clock layer: built by
# the first stage that asks, found made by the others.
on_device_stage() {
    local stage
    stage=$(tools/release/device_release.sh --check-build) && "$@" "$stage"
}
# Runs "$@" on the staged web page, dist/web.
on_web_site() {
    local site
    site=$(tools/release/web_release.sh) && "$@" "$site"
}
# Runs "$@" on both: the device's staged play folder, then the staged web page.
on_device_stage_and_web_site() {
    local stage site
    stage=$(tools/release/device_release.sh --check-build) &&
        site=$(tools/release/web_release.sh) &&
        "$@" "$stage" "$site"
}
export -f check_licences build_tests ctest_tests on_device_stage on_web_site on_device_stage_and_web_site

# Prints field $2 (1 name, 2 limit, 3 root, 4 packages, 5 command) of stage $1's row.
stage_field() {
    awk -F'|' -v name="$1" -v field="$2" '{ n = $1; gsub(/ /, "", n) }
        n == name { v = $field; gsub(/^ +| +$/, "", v); gsub(/  +/, " ", v); print v }' <<<"$STAGES"
}
stage_names() { awk -F'|' 'NF >= 5 { n = $1; gsub(/ /, "", n); print n }' <<<"$STAGES"; }
is_root() { [ "$(id -u)" -eq 0 ]; }

case ${1:-} in
    --list)
        stage_names
        exit 0
        ;;
    -*)
        echo "usage: $0 [--list | STAGE...]" >&2
        exit 2
        ;;
esac
if [ $# -gt 0 ]; then
    selected=("$@")
    for name in "${selected[@]}"; do
        stage_names | grep -qxF -- "$name" || {
            echo "test.sh: no stage '$name'; the stages are: $(stage_names | tr '\n' ' ')" >&2
            exit 2
        }
    done
else
    mapfile -t selected < <(stage_names)
fi

# Every package of every stage that will run, installed before anything is built.
packages=""
for name in "${selected[@]}"; do
    if [ "$(stage_field "$name" 3)" != root ] || is_root; then
        packages="$packages $(stage_field "$name" 4)"
    fi
done
# shellcheck disable=SC2086
ensure_packages $packages || {
    echo "test.sh: nothing was built; install the packages above, then run it again" >&2
    exit 1
}

seconds_as_time() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
report=""
failed=""
started=$SECONDS
for name in "${selected[@]}"; do
    if [ "$(stage_field "$name" 3)" = root ] && ! is_root; then
        echo "test.sh: $name: skipped: it needs root rights (CI runs the tests as root)"
        report="$report$(printf '%-18s %6s  %s' "$name" - "skipped (needs root)")"$'\n'
        continue
    fi
    limit=$(stage_field "$name" 2)
    echo "test.sh: $name"
    begun=$SECONDS
    status=0
    # timeout leads a process group of its own, which a Ctrl-C at the terminal does not reach:
    # what stops this script is handed on to the stage.
    # shellcheck disable=SC2016 # the command is expanded by the stage's own shell
    timeout --kill-after=30 "${limit}m" bash -c 'set -euo pipefail; . setup.sh; eval "$1"' \
        "$name" "$(stage_field "$name" 5)" &
    stage_pid=$!
    trap 'kill -TERM "$stage_pid" 2>/dev/null; wait "$stage_pid"; exit 130' INT TERM HUP
    wait "$stage_pid" || status=$?
    trap - INT TERM HUP
    took=$((SECONDS - begun))
    # A stage's own status may be timeout's too; only the limit reached is called so.
    if [ "$status" -eq 0 ]; then
        result=passed
    elif [ "$took" -ge $((limit * 60)) ]; then
        result="ran past its $limit minutes"
    else
        result="failed (status $status)"
    fi
    report="$report$(printf '%-18s %6s  %s' "$name" "$(seconds_as_time "$took")" "$result")"$'\n'
    if [ "$status" -ne 0 ]; then
        failed=$name
        break
    fi
done

echo "test.sh: the time of each stage"
printf '%s' "$report"
total=$(seconds_as_time $((SECONDS - started)))
if [ -n "$failed" ]; then
    echo "test.sh: stage $failed $result; the stages after it were not run ($total)" >&2
    exit 1
fi
echo "test.sh: every stage run passed ($total)"
