#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Starts the game under strace in a copy of its run folder (given as $1) and fails if any file
# call names /dev/mem. Exit status 77 (skipped) when strace is not installed.
set -u
# shellcheck source-path=SCRIPTDIR source=../support/traced_game.sh
. "$(dirname "$0")/../support/traced_game.sh"

# The game waits in its menu for keys that never come on the dummy display, so it is stopped
# as soon as the trace shows the splash: the registers are mapped before that.
start_traced_game "$1" file
pid=$traced_pid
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
