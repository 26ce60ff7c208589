#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Starts the game under strace in a copy of its run folder (given as $1), ends it the way a
# launcher does, and fails unless its exit flushed the file system of its saves alone: a sync of
# every file system waits for whatever other programs left unwritten. Exit status 77 (skipped)
# when strace is not installed.
set -u
run_dir=$1

if ! command -v strace >/dev/null 2>&1; then
    echo "strace is not installed; skipped" >&2
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! cp -a "$run_dir" "$work/run" || ! cd "$work/run"; then
    echo "cannot copy the run folder $run_dir" >&2
    exit 1
fi
folder=$(pwd -P)

SDL_VIDEODRIVER=dummy setsid strace -f -qq -y -e trace=sync,syncfs,openat -o "$work/trace.log" \
    ./mancala </dev/null >"$work/output.log" 2>&1 &
pid=$!
for _ in $(seq 200); do
    grep -q 'splash\.png' "$work/trace.log" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
# The splash's wait takes the request; the program's own exit runs from there.
game=$(pgrep -P "$pid" | head -1)
kill -TERM "${game:-$pid}"
status=0
for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
if kill -0 "$pid" 2>/dev/null; then
    kill -KILL -- "-$pid" 2>/dev/null
    echo "the game did not end on SIGTERM; its trace and output:" >&2
    cat "$work/trace.log" "$work/output.log" >&2
    exit 1
fi
wait "$pid" || status=$?

fail() {
    echo "$*; the trace:" >&2
    grep -E 'sync|splash' "$work/trace.log" >&2
    exit 1
}
grep -q 'splash\.png' "$work/trace.log" || fail "the game did not get through start-up"
[ "$status" -eq 0 ] || fail "the game ended with status $status"
if grep -qE '(^|[^a-z_])sync\(\)' "$work/trace.log"; then
    fail "the exit flushed every file system"
fi
grep -qF "syncfs(" "$work/trace.log" || fail "the exit flushed nothing"
# Every file system flushed is the save folder's: strace -y names each descriptor's file.
if grep -F "syncfs(" "$work/trace.log" | grep -vqF "<$folder>"; then
    fail "the exit flushed a file system other than the one of $folder"
fi
echo "the exit flushed the saves' file system alone"
