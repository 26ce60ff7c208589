#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# The fresh-machine check stopped in the middle of a stage leaves nothing behind: it runs
# `fresh_machine.sh --tests suites` in a folder of its own (in build-fresh/), sends it SIGTERM once the suites run
# an X server in the chroot (the end-to-end tests), and then finds no mount in that folder, no
# process whose root is there and no chroot left, and the status of a check stopped by SIGTERM.
# Needs root rights, as the check does; takes a few minutes. What it saw stays in the folder it
# names when it fails.
set -euo pipefail
cd "$(dirname "$0")/../.."

[ "$(id -u)" -eq 0 ] || { echo "stopped_midway: needs root rights, as the check does" >&2; exit 1; }
mkdir -p build-fresh
place=$(mktemp -d "$PWD/build-fresh/stopped-XXXXXX")
say() { echo "stopped_midway: $*" >&2; }
fail() {
    say "FAILED: $*"
    exit 1
}

MANCALA_FRESH_DIR=$place tests/fresh_machine/fresh_machine.sh --tests suites >"$place/check.log" 2>&1 &
check=$!

# The ids of the processes whose root is in the folder, and their names.
processes_in_place() {
    local proc
    for proc in /proc/[0-9]*; do
        case $(readlink "$proc/root" 2>/dev/null) in
            "$place"/*) echo "${proc#/proc/}:$(cat "$proc/comm" 2>/dev/null)" ;;
        esac
    done
    return 0
}

say "started the check (its log: $place/check.log)"
# grep reads it all: cut short, the list would fail under pipefail.
until processes_in_place | grep ':Xvfb$' >/dev/null; do
    kill -0 "$check" 2>/dev/null || {
        status=0
        wait "$check" || status=$?
        fail "the check ended (status $status) before it could be stopped: $(tail -n 5 "$place/check.log")"
    }
    sleep 0.2
done
say "stopping it while these run in its chroot: $(processes_in_place | tr '\n' ' ')"
kill -TERM "$check"
status=0
wait "$check" || status=$?

mounted=$(findmnt -rn -o TARGET | awk -v place="$place" 'index($0, place "/") == 1')
running=$(processes_in_place)
chroots=$(find "$place" -maxdepth 1 -name 'chroot-*' -print)
[ "$status" -eq 143 ] || fail "the stopped check ended with status $status, not 143"
[ -z "$mounted" ] || fail "still mounted: $mounted"
[ -z "$running" ] || fail "still running in the chroot: $running"
[ -z "$chroots" ] || fail "the chroot was left: $chroots"
rm -rf "$place"
say "passed: stopped with status 143, nothing mounted, nothing running, no chroot left"
