#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Starts the game under strace in a copy of its run folder (given as $1), ends it the way a
# launcher does, and fails unless its exit flushed the file system of its saves alone: a sync of
# every file system waits for whatever other programs left unwritten. Exit status 77 (skipped)
# when strace is not installed.
set -u
# shellcheck source-path=SCRIPTDIR source=../support/traced_game.sh
. "$(dirname "$0")/../support/traced_game.sh"

start_traced_game "$1" sync,syncfs,openat -y
pid=$traced_pid
folder=$(pwd -P)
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
