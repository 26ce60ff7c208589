#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Starts the staged game folder of a cross build (given as $1) under its emulator (the remaining
# arguments) on SDL's dummy back-end, in a copy of that folder. The emulator's system-call trace
# must show splash.png opened, then background.png (the menu that follows the splash), and never
# /dev/mem; the game must still be running then, and end with status 0 on a quit request.
set -u
run_dir=$1
shift

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
if ! cp -a "$run_dir" "$work/run" || ! cd "$work/run"; then
    echo "cannot copy the run folder $run_dir" >&2
    exit 1
fi

fail() {
    echo "$*; the end of the emulator's trace:" >&2
    tail -40 "$work/trace.log" >&2
    exit 1
}

SDL_VIDEODRIVER=dummy "$@" -strace ./mancala </dev/null >"$work/output.log" 2>"$work/trace.log" &
pid=$!
opened() { grep -n "open.*\"\./$1\"" "$work/trace.log" | head -1 | cut -d: -f1; }

# The splash waits its five seconds for a button that never comes; the emulator is slow to start.
for _ in $(seq 900); do
    [ -n "$(opened background.png)" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
splash=$(opened splash.png)
background=$(opened background.png)
[ -n "$splash" ] || fail "the game never opened splash.png"
[ -n "$background" ] || fail "the game never opened background.png"
[ "$splash" -lt "$background" ] || fail "background.png was opened before splash.png"
kill -0 "$pid" 2>/dev/null || fail "the game had ended by the time it showed the menu"
grep -q '/dev/mem' "$work/trace.log" && fail "the game opened /dev/mem"

kill -TERM "$pid"
for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the game went on after a quit request"
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "the game ended with status $status on a quit request"
echo "splash.png, then background.png, still running, and status 0 on a quit request"
