# shellcheck shell=bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Sourced by the checks that watch the game's system calls. start_traced_game RUN_DIR SYSCALLS
# [STRACE_OPTION...] copies the run folder RUN_DIR into a new folder ($work/run, removed at exit),
# starts the game there on the dummy display under strace, tracing SYSCALLS into
# $work/trace.log (its output goes to $work/output.log), sets traced_pid to strace's pid, and
# returns once the trace shows the splash, which comes after the start-up's hardware and display.
# Exits 77 (skipped) when strace is not installed.

start_traced_game() {
    local run_dir=$1 syscalls=$2
    shift 2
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
    SDL_VIDEODRIVER=dummy setsid strace -f -qq "$@" -e trace="$syscalls" -o "$work/trace.log" \
        ./mancala </dev/null >"$work/output.log" 2>&1 &
    traced_pid=$!
    for _ in $(seq 200); do
        grep -q 'splash\.png' "$work/trace.log" 2>/dev/null && break
        kill -0 "$traced_pid" 2>/dev/null || break
        sleep 0.05
    done
}
