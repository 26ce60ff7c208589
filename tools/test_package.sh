#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Builds the Debian package from a clean copy of the tree, checks it with lintian, installs it on
# this machine, plays the installed game by name (tests/package, built in the build folder $1,
# build-test/ by default), checks that its data folder was not written, and removes it again,
# checking that nothing of it is left.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh
build=$(realpath "${1:-build-test}")

package=mancala-awari
# Through apt, which waits while another install holds the package database.
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=600 "$@"; }
data=/usr/share/games/mancala

if [ "$(id -u)" -ne 0 ]; then
    echo "test_package: skipped: installing the package needs root (CI runs the tests as root)"
    exit 0
fi
# Test runs on one machine share the system's package: one at a time.
exec 9>/var/lock/mancala-awari-package-test.lock
flock 9
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    echo "test_package: $package is installed already; remove it first (dpkg -r $package)" >&2
    exit 1
fi

work=$(mktemp -d)
installed=no
cleanup() {
    [ "$installed" = yes ] && apt_get remove "$package" >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

# What a fresh clone holds, with the changes not yet committed.
mkdir "$work/src"
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do
        [ -e "$f" ] && cp --parents -P -- "$f" "$work/src/"
    done
jobs=$(build_jobs)
[ "$jobs" -gt 8 ] && jobs=8
if ! (cd "$work/src" && DEB_BUILD_OPTIONS="parallel=$jobs" \
        dpkg-buildpackage -b -us -uc >"$work/build.log" 2>&1); then
    tail -40 "$work/build.log" >&2
    echo "test_package: dpkg-buildpackage failed" >&2
    exit 1
fi
deb=$(ls "$work"/"$package"_*.deb)
if ! lintian --fail-on error,warning "$work"/*.changes >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log" >&2
    echo "test_package: lintian found errors or warnings" >&2
    exit 1
fi

apt_get install --no-install-recommends "$deb" >/dev/null
installed=yes
dpkg -L "$package" >"$work/files"
snapshot() { find "$data" -printf '%p %y %s %m %i %T@\n' | LC_ALL=C sort; }
snapshot >"$work/data-before"

# Answered without a display: had the game opened one, it would have failed with status 1.
expect_command() { # status, expected standard output, expected standard error, arguments...
    local status=$1 out=$2 err=$3 got=0
    shift 3
    (cd "$work" && env -u DISPLAY -u SDL_VIDEODRIVER PATH=/usr/games:/usr/bin:/bin \
        mancala "$@" >"$work/out" 2>"$work/err") || got=$?
    if [ -z "$out" ]; then [ ! -s "$work/out" ]; else grep -qxF -- "$out" "$work/out"; fi ||
        got="$got, not the output expected"
    if [ "$got" != "$status" ] ||
        [ "$(cat "$work/err")" != "$err" ]; then
        echo "test_package: 'mancala $*' gave status $got, out: $(head -c 300 "$work/out")," \
            "err: $(cat "$work/err")" >&2
        exit 1
    fi
}
version=$(dpkg-query -W -f='${Version}' "$package")
expect_command 0 "mancala $version" "" --version
expect_command 0 "Usage: mancala [--help] [--version]" "" --help
expect_command 0 "Otherwise it reads its pictures from $data and keeps" "" -h
expect_command 2 "" "mancala: unknown option '--fullscreen' (try 'mancala --help')" --fullscreen

mkdir "$work/home"
MANCALA_INSTALLED_HOME=$work/home "$build/tests/installed_game_tests"

snapshot >"$work/data-after"
if ! cmp -s "$work/data-before" "$work/data-after"; then
    echo "test_package: the game wrote into $data:" >&2
    diff "$work/data-before" "$work/data-after" >&2 || true
    exit 1
fi

apt_get remove "$package" >/dev/null
installed=no
left=""
while IFS= read -r path; do
    [ "$path" = /. ] && continue
    [ -e "$path" ] || [ -L "$path" ] || continue
    # Folders like /usr/share/icons stay for the packages that share them.
    if [ -d "$path" ] && [ ! -L "$path" ] && dpkg -S "$path" >/dev/null 2>&1; then
        continue
    fi
    left="$left $path"
done <"$work/files"
if [ -n "$left" ]; then
    echo "test_package: left after removal:$left" >&2
    exit 1
fi
for f in .config/mancala/mancala.cfg .local/share/mancala/scr/screenshot_0.png; do
    [ -f "$work/home/$f" ] || { echo "test_package: the user's $f is gone" >&2; exit 1; }
done
echo "test_package: built, lintian-clean, installed, played by name and removed without a trace"
