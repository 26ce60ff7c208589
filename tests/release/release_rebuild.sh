#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# A release builds again from its own files, as their READMEs say: each sources archive,
# unpacked alone into an empty folder, with no git on PATH and a cache of its own (so that no
# sysroot built before is taken), gives through its rebuild.sh the program of the handheld's
# archive and the mancala.wasm of the web bundle byte for byte, and a plain dpkg-buildpackage of
# the project's source archive gives the release's .deb.
# Usage: tests/release/release_rebuild.sh DIST   (a folder holding tools/release/release.sh's files)
# The handheld's program is the device build, which programs the handheld's clock: it is built
# and compared, never run.
set -euo pipefail
cd "$(dirname "$0")/../.."
. setup.sh
. tests/release/debian_sources.sh
dist=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "release_rebuild: $*" >&2
    exit 1
}

version=$(project_version)
nogit=$(path_without "$work" git)
export XDG_CACHE_HOME=$work/cache
mkdir "$work/shipped"
tar -xzf "$dist/mancala-$version-mipsel.tar.gz" -C "$work/shipped"
tar -xzf "$dist/mancala-$version-web.tar.gz" -C "$work/shipped"

# what, its sources archive, the file of the release it must give again
cases="handheld|mancala-$version-mipsel-sources|mancala-$version-mipsel/mancala/mancala
web|mancala-$version-web-sources|mancala-$version-web/mancala.wasm"
while IFS='|' read -r what name shipped; do
    mkdir "$work/$what"
    tar -xf "$dist/$name.tar" -C "$work/$what"
    built=$(rebuild_in "$work/$what/$name" "$nogit") || fail "$what: nothing built again"
    cmp -s "$built" "$work/shipped/$shipped" || fail "$what: the rebuilt ${built##*/} is not the release's"
    echo "release_rebuild: $what: $name/${built#"$work/$what/$name/"} is $shipped byte for byte"
done <<<"$cases"

deb=mancala-awari_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb
mkdir "$work/package"
tar -xzf "$dist/mancala-$version.tar.gz" -C "$work/package"
(cd "$work/package/mancala-$version" && env -u SOURCE_DATE_EPOCH PATH="$nogit" \
    DEB_BUILD_OPTIONS="parallel=$(build_jobs)" dpkg-buildpackage -b -us -uc >"$work/package.log" 2>&1) ||
    { tail -n 30 "$work/package.log" >&2; fail "the package did not build from mancala-$version.tar.gz"; }
cmp -s "$work/package/$deb" "$dist/$deb" || fail "a plain build of mancala-$version.tar.gz is not $deb"
echo "release_rebuild: a plain dpkg-buildpackage of mancala-$version.tar.gz gives $deb byte for byte"
