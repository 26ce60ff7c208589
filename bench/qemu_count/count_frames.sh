#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT

# Counts what the screens cost on the device's CPU: the MIPS32 instructions of the device's check
# program (tools/release/device_release.sh --check-build) under qemu-mipsel -cpu 4Kc, played by a
# key script on SDL's dummy back-end, with the counting plugin of this folder marking every frame
# (SDL_Flip) and every button reading. The key feeder (key_feeder.cpp) is linked into a copy of that
# program made here; the game's own program stays free of it.
#
#   bench/qemu_count/count_frames.sh [MHZ]
#       one table: each kind of frame in MIPS32 instructions and in milliseconds at MHZ (200
#       unless given) and at 160 MHz, one instruction a cycle (a lower bound for an in-order
#       core). The dummy back-end's flip copies nothing, so the framebuffer's own copy is not in
#       the figures.
#
# Builds in build-count/ (the plugin and the fed copy) besides the check build's own folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
. setup.sh
ensure_packages cmake make gcc qemu-user binutils-mipsel-linux-gnu >&2

mhz=${1:-200}
stage=$(tools/release/device_release.sh --check-build)
check=build-device-check

mkdir -p build-count
plugin=$PWD/build-count/insn_count.so
if [ ! -e "$plugin" ] || [ bench/qemu_count/insn_count.c -nt "$plugin" ]; then
    cc -std=c11 -Wall -Wextra -O2 -shared -fPIC -o "$plugin" bench/qemu_count/insn_count.c
fi

# The copy: the check program's own objects and link line, with the feeder among the objects.
fed=$PWD/build-count/mancala_key_fed
link_line=$(cat "$check/CMakeFiles/mancala.dir/link.txt")
compiler=${link_line%% *}
flags=$(sed -n 's/^CXX_FLAGS = //p' "$check/CMakeFiles/mancala.dir/flags.make")
includes=$(sed -n 's/^CXX_INCLUDES = //p' "$check/CMakeFiles/mancala.dir/flags.make")
# shellcheck disable=SC2086 # the flags are words
"$compiler" $flags $includes -c bench/qemu_count/key_feeder.cpp -o build-count/key_feeder.o
feeder=$PWD/build-count/key_feeder.o
(cd "$check" && eval "${link_line/-o run\/mancala/$feeder -o $fed}")

symbol() {
    mipsel-linux-gnu-nm "$fed" | awk -v name="$1" '$3 ~ name && !found { print $1; found = 1 }'
}
reading=$(symbol 'feed_reading_ms')
flip=$(symbol '^SDL_Flip$')
[ -n "$reading" ] && [ -n "$flip" ] || {
    echo "count_frames: the fed program lacks its marks" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$stage" "$work/run"
cp "$fed" "$work/run/mancala"
# Two players at the keys: no search runs between the frames.
printf 'mancala_game_mode=1\n' >"$work/run/mancala.cfg"

# The script, one word a reading, and the readings whose stretch (up to the next reading) each
# row measures, by their number from 1.
steps=()
declare -A rows
step() { steps+=("$@"); }
mark() { rows[$1]="${rows[$1]:-} $((${#steps[@]} + 1))"; }

step +RETURN -RETURN # the splash ends; the menu waits for the release
for _ in 1 2 3; do   # the menu: the selection down and up again
    mark menu
    step +DOWN
    step -DOWN
    mark menu
    step +UP
    step -UP
done
for _ in 1 2 3 4; do # the menu, left alone
    mark idle
    step .
done
step +LALT -LALT .     # Back to game: the first board, its pictures loaded
step +RIGHT -RIGHT . # the cursor, one frame
step +ESCAPE -ESCAPE +ESCAPE
mark leave
step -ESCAPE . # the menu again, left at once: two black frames, ten boards, one more
mark sow
step +LCTRL -LCTRL . . # South's first pit sown
step +ESCAPE -ESCAPE
for _ in 1 2 3 4; do step +UP -UP; done # from Back to game up to Save Screenshot
step +RIGHT
mark screenshot
step -RIGHT .
step +ESCAPE -ESCAPE +DOWN -DOWN +RIGHT -RIGHT # down to Help, into it
for _ in 1 2 3; do
    mark help
    step +DOWN
    step -DOWN
done
step +ESCAPE -ESCAPE +ESCAPE -ESCAPE .
printf '%s\n' "${steps[@]}" >"$work/script"

(cd "$work/run" && SDL_VIDEODRIVER=dummy MANCALA_KEY_SCRIPT="$work/script" \
    qemu-mipsel -cpu 4Kc -plugin "$plugin,out=$work/counts,mark=$reading,mark=$flip" \
    ./mancala >"$work/output" 2>&1) || {
    cat "$work/output" >&2
    echo "count_frames: the fed game failed" >&2
    exit 1
}
shot_file=$(ls "$work/run/scr"/screenshot_*.png 2>/dev/null | head -1)
[ -n "$shot_file" ] || {
    echo "count_frames: the script took no screenshot" >&2
    exit 1
}
shot_bytes=$(stat -c %s "$shot_file")

# counts: "0 N" at a reading, "1 N" at a frame, the total last.
awk -v mhz="$mhz" -v shot_bytes="$shot_bytes" -v menu="${rows[menu]}" -v idle="${rows[idle]}" -v leave="${rows[leave]}" \
    -v sow="${rows[sow]}" -v shot="${rows[screenshot]}" -v help="${rows[help]}" '
    NF == 2 && $1 == 0 { reading[++readings] = $2; next }
    NF == 2 && $1 == 1 { frame[++frames] = $2; after[frames] = readings; next }
    NF == 1 { total = $1 }
    function median(list, n,    i, j, t) {
        for (i = 2; i <= n; ++i)
            for (j = i; j > 1 && list[j - 1] > list[j]; --j) {
                t = list[j]; list[j] = list[j - 1]; list[j - 1] = t
            }
        return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
    }
    # The stretch from reading r to the next one.
    function stretch(r) { return reading[r + 1] - reading[r] }
    function stretches(marks,    list, n, k, m) {
        n = split(marks, m, " ")
        for (k = 1; k <= n; ++k) list[k] = stretch(m[k])
        return median(list, n)
    }
    # The frames drawn in the stretch after reading r, as their first and last index.
    function frames_after(r) {
        first = 0; last = 0
        for (f = 1; f <= frames; ++f)
            if (after[f] == r) { if (!first) first = f; last = f }
    }
    function row(what, insns) {
        printf "| %-40s | %10.2f M | %8.1f ms | %8.1f ms |\n", what, insns / 1e6,
               insns / (mhz * 1e3), insns / 160e3
    }
    END {
        split(leave, l, " "); frames_after(l[1])
        n = 0
        for (f = first + 3; f <= first + 11; ++f) list[++n] = frame[f] - frame[f - 1]
        board = median(list, n)
        if (last - first + 1 != 13)
            printf "count_frames: %d frames on leaving the menu, not 13\n", last - first + 1 > "/dev/stderr"

        split(sow, s, " "); frames_after(s[1])
        n = 0; delete list
        for (f = first + 1; f <= last; ++f) list[++n] = frame[f] - frame[f - 1]
        step = median(list, n)

        n = 0; delete list
        split(help, h, " ")
        for (k in h) {
            frames_after(h[k])
            list[++n] = frame[first + 1] - frame[first]
        }
        page = median(list, n)

        split(shot, t, " "); frames_after(t[1])
        # the tenth board of the burst, then the two frames and the file, and the board again
        picture = frame[last] - frame[last - 3] - (frame[last - 3] - frame[last - 4])

        printf "MIPS32 instructions (qemu-mipsel -cpu 4Kc), one a cycle at %d and at 160 MHz\n\n", mhz
        printf "| %-40s | %12s | %11s | %11s |\n", "What", "instructions", mhz " MHz", "160 MHz"
        printf "|%s|%s|%s|%s|\n", "------------------------------------------", "-------------:",
               "-----------:", "-----------:"
        row("one board frame (48 stones)", board)
        row("one sowing step (frame, pause not slept)", step)
        row("one full-screen picture frame (splash)", frame[2] - frame[1])
        row("one settings menu redraw", stretches(menu))
        row("one help page frame", page)
        row("leaving the menu (13 frames)", stretch(l[1]))
        row("one screenshot, with its two frames", picture)
        row("the idle settings menu, each second", stretches(idle))
        printf "\nthe screenshot (the board as the game starts): %d bytes\n", shot_bytes
        printf "%d readings, %d frames, %.1f M instructions in all\n", readings, frames, total / 1e6
    }' "$work/counts"
