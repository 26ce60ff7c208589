#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# The web build (tools/release/web_release.sh) played in Debian's chromium without a screen, from a
# server on 127.0.0.1, with the keys of the board check's flow and again with the page's touch
# buttons: every stable screen must match the desktop build's under Xvfb in RGB565, the saved
# mancala.cfg and screenshot byte for byte as the browser's storage gives them back after a
# reload, and the reloaded page must show the saved settings and the next screenshot's number;
# then the page as an app (tests/web/app_web.js).
# A page opened from a file or without WebAssembly must say so, and one whose storage the
# browser refuses must show the game's failure message on a save. The storage's cases
# (tests/web/storage_cases.js): two tabs saving in turn and a third reading, a quota cut, a
# storage that never answers, no indexedDB, the saves of the released page. What each side
# showed is kept in build-test/web-check/.
set -euo pipefail
cd "$(dirname "$0")/../.."
. setup.sh

say() { echo "web check: $*" >&2; }
fail() {
    say "FAILED: $*"
    [ -z "${work:-}" ] || say "the screens and the browser's output are in $work"
    exit 1
}

# shellcheck disable=SC2086
ensure_packages $WEB_CHECK_PACKAGES
site=$(tools/release/web_release.sh) || fail "the web build did not build"
chromium=$(command -v chromium) || fail "no chromium"
# Chromium's sandbox, for a user other than root, is a user namespace; in a chroot and in most
# containers none can be made, and chromium would not start at all.
if [ "$(id -u)" -ne 0 ] && ! unshare --user --map-root-user true 2>/dev/null; then
    say "no user namespace can be made here (a chroot or a container): chromium runs without its sandbox"
    export MANCALA_CHROMIUM_NO_SANDBOX=1
fi

# puppeteer-core as the lock file names it; it never fetches a browser of its own.
export PUPPETEER_SKIP_DOWNLOAD=1
export npm_config_cache=${XDG_CACHE_HOME:-$HOME/.cache}/mancala-dev/npm
lock_sum=$(sha256sum package-lock.json | cut -d' ' -f1)
if [ "$(cat node_modules/.lock-sha256 2>/dev/null || true)" != "$lock_sum" ]; then
    npm ci --no-audit --no-fund --loglevel=error >&2 || fail "npm could not install puppeteer-core"
    echo "$lock_sum" >node_modules/.lock-sha256
fi

[ -f "$TEST_BUILD_DIR/CMakeCache.txt" ] || build_project -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$TEST_BUILD_DIR" -j "$(build_jobs)" --target board_flow mancala >/dev/null
flow=$TEST_BUILD_DIR/tests/board_flow

work=$(realpath -m "$TEST_BUILD_DIR/web-check")
rm -rf "$work"
mkdir -p "$work"
"$flow" steps >"$work/steps.txt"

# The desktop plays beside the browser, in a process group of its own with the X server it
# starts, which a check that ends early stops with it.
desktop_pid=""
stop_desktop() { [ -z "$desktop_pid" ] || kill -- -"$desktop_pid" 2>/dev/null || true; }
trap stop_desktop EXIT
setsid "$flow" desktop "$work/desktop" 2>"$work/desktop.log" &
desktop_pid=$!
for mode in keys touch; do
    timeout 200 node tests/web/play_web.js "$chromium" "$site" "$work/steps.txt" "$work/$mode" \
        "$mode" 2>"$work/$mode.log" | tee -a "$work/timings.txt" >&2 ||
        fail "the browser did not play the flow with $mode: $(cat "$work/$mode.log")"
done
timeout 100 node tests/web/play_web.js "$chromium" "$site" "$work/steps.txt" "$work/refusals" \
    refusals 2>"$work/refusals.log" || fail "the page's refusals: $(cat "$work/refusals.log")"
timeout 300 node tests/web/play_web.js "$chromium" "$site" "$work/steps.txt" "$work/storage" \
    storage 2>"$work/storage.log" || fail "the page's storage: $(cat "$work/storage.log")"
# The page as an app, against the screens of the keys: pits touched, a gamepad, offline and a new
# release, the manifest, phones' sizes, the keyboard's way out and the names it gives.
for mode in taps gamepad offline page; do
    timeout 200 node tests/web/app_web.js "$chromium" "$site" "$work/steps.txt" \
        "$work/keys/screens" "$work/$mode" "$mode" 2>"$work/$mode.log" ||
        fail "the page as an app ($mode): $(cat "$work/$mode.log")"
done
wait "$desktop_pid" || fail "the desktop game did not play the flow: $(cat "$work/desktop.log")"
desktop_pid=""

desktop_status=$(cat "$work/desktop/status")
[ "$desktop_status" = 0 ] || fail "the desktop game ended with status $desktop_status"
for mode in keys touch; do
    "$flow" compare "$work/desktop/screens" "$work/$mode/screens" >"$work/$mode.compare" ||
        fail "the browser's screens ($mode) differ from the desktop's: $(cat "$work/$mode.compare")"
    for file in mancala.cfg scr/screenshot_0.png; do
        [ -f "$work/desktop/$file" ] || fail "the desktop game wrote no $file"
        cmp "$work/desktop/$file" "$work/$mode/$file" ||
            fail "the browser's $file ($mode) differs from the desktop's"
    done
    grep -qx 'screenshot_0.png' "$work/$mode/links.txt" ||
        fail "the page ($mode) offered no download of the screenshot"
    say "$mode: $(cat "$work/$mode.compare")"
done
say "passed"
