#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# CPU time the game takes while it waits for the player, over a few seconds in each screen:
# the board, the menu, the help, the Exit prompt and a CPU vs CPU game that is over.
# Runs the staged game in build/run/ under a private Xvfb server. Usage: bench/idle_cpu.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
run_dir=$PWD/build/run
[ -x "$run_dir/mancala" ] || { echo "idle_cpu: build the game first (./run.sh or cmake --build build)" >&2; exit 1; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
    { echo "idle_cpu: needs Xvfb and xdotool" >&2; exit 1; }

work=$(mktemp -d)
server=
game=
cleanup() {
    [ -n "$game" ] && kill -KILL "$game" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

exec 3<> >(:)
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
read -r -t 10 number <&3 || { echo "idle_cpu: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$number

ticks_of() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Starts a fresh copy of the game, gives it the keys, then measures.
measure() {
    local name=$1 config=$2 keys=$3 folder window before after
    folder=$work/$name
    cp -a "$run_dir" "$folder"
    rm -f "$folder"/mancala.cfg "$folder"/scr/*
    [ -n "$config" ] && printf '%b' "$config" >"$folder/mancala.cfg"
    (cd "$folder" && exec ./mancala) >/dev/null 2>&1 &
    game=$!
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^Mancala$' 2>/dev/null | head -1) && [ -n "$window" ] && break
        sleep 0.1
    done
    xdotool windowfocus --sync "$window"
    xdotool key Return # past the splash, into the menu
    sleep 0.5
    for key in $keys; do
        xdotool key "$key"
        sleep 0.3
    done
    sleep 1
    before=$(ticks_of "$game")
    sleep "$seconds"
    after=$(ticks_of "$game")
    kill -KILL "$game" 2>/dev/null
    wait "$game" 2>/dev/null || true
    game=
    awk -v n="$name" -v t=$((after - before)) -v s="$seconds" -v hz="$(getconf CLK_TCK)" \
        'BEGIN { printf "%-24s %5d ticks in %d s  %6.1f%% of a core\n", n, t, s, 100 * t / (hz * s) }'
}

measure board "" "Control_L"
measure menu "" ""
measure help "" "Up Up Up Control_L"
measure exit_prompt "" "Down Down Control_L"
# No stones: the game is over at once, and the computer has nothing left to play.
measure cpu_vs_cpu_over "mancala_game_mode=2\nmancala_init_stones=0\n" "Control_L"
