#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# The device's play folder on an emulated MIPS Malta board (qemu-system-mipsel, Debian's Malta
# kernel, a framebuffer on a Cirrus card and a PS/2 keyboard), played through qemu's monitor with
# the same keys as the desktop build under Xvfb: every stable screen of both must match in RGB565,
# the saved mancala.cfg and screenshot byte for byte, and both games must end with status 0. Usage:
# tests/board/check_board.sh [PLAY_FOLDER] Without a folder the check build of
# tools/release/device_release.sh is played. The desktop build is the test build's (build-test/),
# built here when missing. What both sides showed is kept in build-test/board-check/.
set -euo pipefail
cd "$(dirname "$0")/../.."
. setup.sh

say() { echo "board check: $*" >&2; }
fail() {
    say "FAILED: $*"
    say "the screens, the console and the board's output are in $work"
    exit 1
}

# shellcheck disable=SC2086
ensure_packages $BOARD_PACKAGES
play=${1:-}
if [ -z "$play" ]; then
    play=$(tools/release/device_release.sh --check-build) || {
        say "FAILED: the device's check build did not build"
        exit 1
    }
fi
[ -x "$play/mancala" ] || { say "FAILED: no game in '$play'"; exit 1; }
mapfile -t board_parts < <(tests/board/malta_board.sh)
kernel=${board_parts[0]:-}
busybox=${board_parts[1]:-}
if [ ! -f "$kernel" ] || [ ! -f "$busybox" ]; then
    say "FAILED: no kernel or busybox for the board"
    exit 1
fi

[ -f "$TEST_BUILD_DIR/CMakeCache.txt" ] || build_project -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$TEST_BUILD_DIR" -j "$(build_jobs)" --target board_flow mancala \
    >/dev/null
flow=$TEST_BUILD_DIR/tests/board_flow

work=$(realpath -m "$TEST_BUILD_DIR/board-check")
rm -rf "$work"
mkdir -p "$work/root/bin" "$work/root/dev" "$work/root/proc" "$work/root/sys" "$work/root/game" \
    "$work/desktop" "$work/board"
cp "$busybox" "$work/root/bin/busybox"
cp -a "$play/." "$work/root/game/"
# The game is started as a launcher starts it, leading a session of its own on a virtual
# console, which the video start-up gives up. Its status and files leave through the second
# serial port.
cat >"$work/root/init" <<'EOF'
#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t devtmpfs dev /dev
mount -t proc proc /proc
mount -t sysfs sys /sys
cd /game
# A handheld has buttons and no mouse.
rm -rf /dev/input /dev/psaux
SDL_VIDEODRIVER=fbcon setsid -c ./mancala </dev/tty1
status=$?
stty -F /dev/ttyS1 raw -echo
{
    echo "status $status"
    echo "begin files"
    tar -c -f - mancala.cfg scr | base64
    echo "end files"
} >/dev/ttyS1
sync
poweroff -f
EOF
chmod +x "$work/root/init"
(cd "$work/root" && find . | LC_ALL=C sort | cpio -o -H newc -R 0:0 --quiet | gzip -1) \
    >"$work/initrd.gz"

"$flow" desktop "$work/desktop" 2>"$work/desktop.log" &
desktop_pid=$!

timeout 300 qemu-system-mipsel -M malta -cpu 24Kf -m 128 -no-reboot \
    -kernel "$kernel" -initrd "$work/initrd.gz" \
    -append "console=ttyS0 logo.nologo vt.global_cursor_default=0" \
    -vga none -device cirrus-vga,romfile= -nic none -display none \
    -serial "file:$work/console.log" -serial "file:$work/data.log" \
    -monitor "unix:$work/monitor.sock,server=on,wait=off" >"$work/qemu.log" 2>&1 &
qemu_pid=$!

board_ok=1
"$flow" board "$work/monitor.sock" "$work/board" 2>"$work/board.log" || {
    board_ok=0
    kill "$qemu_pid" 2>/dev/null || true
}
# The board powers itself off once the game has ended.
wait "$qemu_pid" || board_ok=0
desktop_ok=1
wait "$desktop_pid" || desktop_ok=0

tr -d '\r' <"$work/data.log" >"$work/data.txt" 2>/dev/null || true
board_status=$(awk '$1 == "status" { print $2 }' "$work/data.txt")
[ "$desktop_ok" = 1 ] || fail "the desktop game did not play the flow: $(cat "$work/desktop.log")"
[ "$board_ok" = 1 ] || fail "the board did not play the flow: $(cat "$work/board.log")" \
    "${board_status:+(the game there ended with status $board_status)}"
sed -n '/^begin files$/,/^end files$/p' "$work/data.txt" | sed '1d;$d' | base64 -d |
    tar -x -C "$work/board" || fail "the board's files did not come out whole"

"$flow" compare "$work/desktop/screens" "$work/board/screens" ||
    fail "the board's screens differ from the desktop's"
for file in mancala.cfg scr/screenshot_0.png; do
    [ -f "$work/desktop/$file" ] || fail "the desktop game wrote no $file"
    cmp "$work/desktop/$file" "$work/board/$file" ||
        fail "the board's $file differs from the desktop's"
done
desktop_status=$(cat "$work/desktop/status")
[ "$desktop_status" = 0 ] || fail "the desktop game ended with status $desktop_status"
[ "$board_status" = 0 ] || fail "the game on the board ended with status '${board_status:-none}'"
screens=$(find "$work/board/screens" -name '*.ppm' | wc -l)
say "passed: the board played $screens screens as the desktop did"
