#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# tools/release/release.sh on a tree with changes not committed, without one of its tools, or with a
# build that fails half-way: each stops with a non-zero status and its reason on standard error
# (one line, where nothing was built yet), and leaves no file in dist/.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/release/debian_sources.sh
top=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "release_refusals: $*" >&2
    exit 1
}

# A copy of this commit in folder $1, with the test's own name on its commits.
fresh_copy() {
    git clone -q "$top" "$1"
    git -C "$1" config user.name "release test"
    git -C "$1" config user.email "release-test@localhost"
}

# case, how the copy is spoilt, PATH, the reason expected (extended regular expression), lines
cases="dirty|untracked|$PATH|^release: the tree has 1 changed or untracked files; commit or remove them first\$|1
edited|edited|$PATH|^release: the tree has 1 changed or untracked files|1
no_xz|none|$(path_without "$work" xz)|^release: xz is missing; install it with: apt-get install xz-utils\$|1
no_packager|none|$(path_without "$work" dpkg-buildpackage)|^release: dpkg-buildpackage is missing; install it with: apt-get install dpkg-dev\$|1
failing_build|failing|$PATH|^release: the handheld's build failed\$|any"
while IFS='|' read -r name spoil path reason lines; do
    copy=$work/$name
    fresh_copy "$copy"
    case $spoil in
        untracked) echo stray >"$copy/stray.txt" ;;
        edited) echo "# edited" >>"$copy/README.md" ;;
        failing)
            printf '#!/bin/sh\necho "the device build broke" >&2\nexit 1\n' >"$copy/tools/release/device_release.sh"
            git -C "$copy" commit -qam "a device build that fails"
            ;;
    esac
    status=0
    (cd "$copy" && PATH=$path tools/release/release.sh >"$work/$name.out" 2>"$work/$name.err") ||
        status=$?
    [ "$status" -ne 0 ] || fail "$name: release.sh succeeded"
    tail -n 1 "$work/$name.err" | grep -qE "$reason" ||
        fail "$name: the reason given was: $(tail -n 3 "$work/$name.err")"
    if [ "$lines" != any ] && [ "$(wc -l <"$work/$name.err")" -ne "$lines" ]; then
        fail "$name: said more than one line: $(cat "$work/$name.err")"
    fi
    if [ -d "$copy/dist" ] && [ -n "$(ls -A "$copy/dist")" ]; then
        fail "$name: left in dist/: $(ls -A "$copy/dist")"
    fi
done <<<"$cases"
echo "release_refusals: a changed tree, a missing tool and a failing build each stop it, dist/ left empty"
