#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Builds the Debian package from a clean copy of the tree (its build runs the core and display
# suites), checks it with lintian, checks that it ships no file name of another package, installs
# it on this machine and runs its autopkgtest (debian/tests) against it, then removes it again,
# checking that nothing of it is left but the user's own files.
set -euo pipefail
cd "$(dirname "$0")/../.."
. setup.sh

package=mancala-awari
# Through apt, which waits while another install holds the package database.
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=600 "$@"; }

if [ "$(id -u)" -ne 0 ]; then
    echo "check_package: skipped: installing the package needs root (CI runs the tests as root)"
    exit 0
fi
# shellcheck disable=SC2086
ensure_packages $PACKAGE_TEST_PACKAGES
# Test runs on one machine share the system's package: one at a time.
exec 9>/var/lock/mancala-awari-package-test.lock
flock 9
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    echo "check_package: $package is installed already; remove it first (dpkg -r $package)" >&2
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
    echo "check_package: dpkg-buildpackage failed" >&2
    exit 1
fi
deb=$(ls "$work"/"$package"_*.deb)
# Pedantic and informational findings fail too; debian/*.lintian-overrides says why it keeps one.
if ! lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$work"/*.changes \
        >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log" >&2
    echo "check_package: lintian found errors, warnings or pedantic findings" >&2
    exit 1
fi

# Every file is named for the package, so that none can be another package's (Debian's own
# "mancala" ships /usr/games/mancala, mancala.desktop and mancala.6); only folders are not.
dpkg-deb --fsys-tarfile "$deb" | tar -tv | awk '{ sub(/^\./, "", $6); sub(/\/$/, "", $6); if ($6 != "") print substr($1, 1, 1), $6 }' \
    >"$work/entries"
cut -d' ' -f2 "$work/entries" >"$work/files"
while read -r type path; do
    case $path in
        */$package | */$package/* | */$package.* | */$package-* | */${package}_*) ;;
        *) [ "$type" = d ] || { echo "check_package: $path is not named for the package" >&2; exit 1; } ;;
    esac
done <"$work/entries"

apt_get install --no-install-recommends "$deb" >/dev/null
installed=yes
mkdir "$work/home"
if ! autopkgtest --env=MANCALA_INSTALLED_HOME="$work/home" "$deb" "$work/src" -- null \
        >"$work/autopkgtest.log" 2>&1; then
    tail -60 "$work/autopkgtest.log" >&2
    echo "check_package: the autopkgtest failed" >&2
    exit 1
fi

dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" &&
    apt_get remove "$package" >/dev/null
installed=no
left=""
while IFS= read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || continue
    # Folders like /usr/share/icons stay for the packages that share them.
    if [ -d "$path" ] && [ ! -L "$path" ] && dpkg -S "$path" >/dev/null 2>&1; then
        continue
    fi
    left="$left $path"
done <"$work/files"
if [ -n "$left" ]; then
    echo "check_package: left after removal:$left" >&2
    exit 1
fi
for f in .config/$package/mancala.cfg .local/share/$package/scr/screenshot_0.png; do
    [ -f "$work/home/$f" ] || { echo "check_package: the user's $f is gone" >&2; exit 1; }
done
echo "check_package: built and tested, lintian-clean, named for itself, its autopkgtest passed, removed without a trace"
