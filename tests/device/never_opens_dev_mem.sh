#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Starts the game under strace in a copy of its run folder (given as $1) and fails if any file
# call names /dev/mem. Exit status 77 (skipped) when strace is not installed.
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

# The game waits in its menu for keys that never come on the dummy display, so it is stopped
# as soon as the trace shows the splash: the registers are mapped before that.
SDL_VIDEODRIVER=dummy setsid strace -f -qq -e trace=file -o "$work/trace.log" \
    ./mancala </dev/null >"$work/output.log" 2>&1 &
pid=$!
for _ in $(seq 100); do
    grep -q 'splash\.png' "$work/trace.log" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
kill -KILL -- "-$pid" 2>/dev/null
wait "$pid" 2>/dev/null

if grep -q '/dev/mem' "$work/trace.log"; then
    echo "the game opened /dev/mem:" >&2
    grep '/dev/mem' "$work/trace.log" >&2
    exit 1
fi
if ! grep -q 'splash\.png' "$work/trace.log"; then
    echo "the game did not get through start-up; its trace and output:" >&2
    cat "$work/trace.log" "$work/output.log" >&2
    exit 1
fi
echo "no /dev/mem in $(wc -l <"$work/trace.log") traced file calls"
