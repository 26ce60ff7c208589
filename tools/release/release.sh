#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Builds everything a release hands out, from a clean copy of the commit checked out, into dist/:
#   mancala-VERSION.tar.gz              the project's source at that commit
#   mancala-VERSION-mipsel.tar.gz       the handheld's game (built for the device, never run here)
#   mancala-VERSION-mipsel-sources.tar  the sources of the handheld's static program
#   mancala-VERSION-web.tar.gz          the web page and the game it plays, with its notices
#   mancala-VERSION-web-sources.tar     the sources of the web's program
#   mancala-awari_VERSION_ARCH.deb      the Debian package
#   mancala-VERSION-release-notes.md    this version's part of NEWS.md
#   SHA256SUMS                          the sums of all of them
# The same commit gives the same bytes, wherever the checkout is and whatever the umask. Before
# they go into dist/, the files must build again from themselves (tests/release/release_rebuild.sh).
# A tree with changes not committed, or a missing tool, stops it with a one-line reason before
# anything is built; dist/ only ever gets whole files, all of them at the end.
set -euo pipefail
cd "$(dirname "$0")/../.."
. setup.sh
top=$PWD
stop() {
    echo "release: $*" >&2
    exit 1
}

# tool:Debian package, for each tool the release runs itself or through the scripts it calls.
tools="git:git tar:tar gzip:gzip sha256sum:coreutils cmake:cmake make:make g++:g++
    pkg-config:pkgconf dpkg-buildpackage:dpkg-dev dh:debhelper mipsel-linux-gnu-gcc:gcc-mipsel-linux-gnu
    mipsel-linux-gnu-g++:g++-mipsel-linux-gnu xz:xz-utils file:file apt-get:apt emcc:emscripten"
for entry in $tools; do
    command -v "${entry%%:*}" >/dev/null ||
        stop "${entry%%:*} is missing; install it with: apt-get install ${entry#*:}"
done
git rev-parse --verify -q HEAD >/dev/null || stop "$top is not a git checkout with a commit"
changes=$(git status --porcelain | wc -l)
[ "$changes" -eq 0 ] || stop "the tree has $changes changed or untracked files; commit or remove them first"

version=$(project_version)
commit=$(git rev-parse HEAD)
grep -q "^## $version\$" NEWS.md || stop "NEWS.md has no section '## $version'"
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH

work=$(mktemp -d)
mkdir -p dist
staged=$(mktemp -d "$top/dist/.release-XXXXXX")
trap 'rm -rf "$work" "$staged"' EXIT
copy=$work/mancala-$version
git clone -q --no-checkout "$top" "$copy"
git -C "$copy" checkout -q --detach "$commit"

say() { echo "release: $*" >&2; }
say "the source archive"
(cd "$copy" && write_source_archive "$staged/mancala-$version.tar.gz")

say "the handheld's archives (built for the device, not run)"
(cd "$copy" && tools/release/device_release.sh >"$work/device.log" 2>&1) || {
    tail -30 "$work/device.log" >&2
    stop "the handheld's build failed"
}
for file in "mancala-$version-mipsel.tar.gz" "mancala-$version-mipsel-sources.tar"; do
    mv "$copy/dist/$file" "$staged/"
done

say "the web bundle"
(cd "$copy" && tools/release/web_release.sh --pack >"$work/web.log" 2>&1) || {
    tail -30 "$work/web.log" >&2
    stop "the web build failed"
}
for file in "mancala-$version-web.tar.gz" "mancala-$version-web-sources.tar"; do
    mv "$copy/dist/$file" "$staged/"
done

say "the Debian package"
jobs=$(build_jobs)
# Its times are debian/changelog's, as dpkg-buildpackage takes them when nothing says otherwise,
# so that a plain build of this commit gives the same package.
(cd "$copy" && env -u SOURCE_DATE_EPOCH DEB_BUILD_OPTIONS="parallel=$jobs" \
    dpkg-buildpackage -b -us -uc >"$work/package.log" 2>&1) || {
    tail -30 "$work/package.log" >&2
    stop "the Debian package did not build"
}
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
mv "$work/mancala-awari_${version}_$arch.deb" "$staged/"

# This version's part of NEWS.md, and what the sources archives' records say was built without
# Debian's patches.
for name in mipsel web; do
    tar -xOf "$staged/mancala-$version-$name-sources.tar" "mancala-$version-$name-sources/sources.txt" \
        >"$work/$name-sources.txt"
done
{
    awk -v v="## $version" '$0 == v { on = 1 } on && /^## / && $0 != v { exit } on' "$copy/NEWS.md"
    WRAP=96 unpatched_sources_note "$work"/*-sources.txt | sed '$d' | sed '1s/^/\n/'
} >"$staged/mancala-$version-release-notes.md"

say "each sources archive's rebuild.sh and a plain build of the package (built, never run)"
tests/release/release_rebuild.sh "$staged" >"$work/rebuild.log" 2>&1 || {
    tail -30 "$work/rebuild.log" >&2
    stop "the release does not build again from its own files"
}

(cd "$staged" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort |
    xargs sha256sum >SHA256SUMS)
# Whole files only, each renamed into dist/ from beside it, the sums last.
for file in $(cd "$staged" && ls | LC_ALL=C sort | grep -vx SHA256SUMS) SHA256SUMS; do
    mv -f "$staged/$file" "dist/$file"
done
say "dist/ holds release $version of commit $commit:"
(cd dist && cat SHA256SUMS) >&2
