#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Each sources archive builds its program again from itself alone, and relinks it against a changed
# SDL as its README says. Packed as a release packs them, from the device's check build ($1, from
# tools/release/device_release.sh --check-build) and the web page ($2, from
# tools/release/web_release.sh), each archive is unpacked into an empty folder and its rebuild.sh
# run there with no git on PATH: it must name the compiler packages it records (and for the handheld
# GCC's source) before it builds, and give the check build's program, or the page's mancala.wasm,
# byte for byte. Then the relink steps: SDL's source unpacked from the archive's .dsc, one string of
# it changed, ./rebuild.sh --sdl: the relinked program must hold that string, which the first did
# not. Last, an archive whose record names a version Debian does not serve must stop with one line
# that says which, before it builds anything.
set -euo pipefail
cd "$(dirname "$0")/../.."
. setup.sh
. tests/release/debian_sources.sh
stage=$(realpath "$1")
site=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "sources_rebuild: $*" >&2
    exit 1
}

version=$(project_version)
tools/release/device_release.sh --pack "$stage" "$work/packed" >/dev/null 2>"$work/pack.log" &&
    tools/release/web_release.sh --pack-sources "$work/packed" >/dev/null 2>>"$work/pack.log" ||
    { cat "$work/pack.log" >&2; fail "the sources archives could not be packed"; }
nogit=$(path_without "$work" git)
! PATH=$nogit command -v git >/dev/null || fail "git is still on the PATH made without it"

marker="SDL dummy video driver, relinked by the sources check"
# what, its sources archive, rebuild.sh's options, the file it must give again
cases="handheld|mancala-$version-mipsel-sources|--check-build|$stage/mancala
web|mancala-$version-web-sources||$site/mancala.wasm"
while IFS='|' read -r what name options reference; do
    mkdir "$work/$what"
    tar -xf "$work/packed/$name.tar" -C "$work/$what"
    top=$work/$what/$name
    # shellcheck disable=SC2086 # the options are words
    built=$(rebuild_in "$top" "$nogit" $options) || fail "$what: no program built again"
    cmp -s "$built" "$reference" || fail "$what: the rebuilt ${built##*/} is not the one built here"
    while read -r kind package recorded; do
        grep -qF "$package $recorded" "$top.log" ||
            fail "$what: rebuild.sh did not name the $kind $package $recorded it builds with"
    done < <(awk '$1 == "compiler" { print $1, $2, $3 } $1 == "source" && $2 ~ /^gcc-/ {
        sub(/^[^_]*_/, "", $3); print $1, $2, $3 }' "$top/sources.txt")
    ! grep -qF "$marker" "$built" || fail "$what: the program holds the changed string already"

    (cd "$top" && dpkg-source -x debian/libsdl1.2_*.dsc sdl >/dev/null 2>&1) ||
        fail "$what: SDL's source does not unpack from the archive"
    sed -i "s/\"SDL dummy video driver\"/\"$marker\"/" "$top/sdl/src/video/dummy/SDL_nullvideo.c"
    grep -qF "$marker" "$top/sdl/src/video/dummy/SDL_nullvideo.c" ||
        fail "$what: SDL's dummy driver no longer names itself as this check expects"
    # shellcheck disable=SC2086
    relinked=$(rebuild_in "$top" "$nogit" --sdl sdl $options) || fail "$what: no program relinked"
    grep -qF "$marker" "$relinked" || fail "$what: the relinked ${relinked##*/} lacks the changed string"
done <<<"$cases"

# An archive recording a compiler, or GCC's source, at a version Debian does not serve: one line
# names it, and nothing is built.
# what, its sources archive, the line of sources.txt changed (extended regular expression), into
refusals="handheld|mancala-$version-mipsel-sources|^(source gcc-[0-9]+ gcc-[0-9]+_).*|\\10.0.1-1
web|mancala-$version-web-sources|^(compiler emscripten ).*|\\10.0.1-1"
while IFS='|' read -r what name line into; do
    mkdir "$work/refused-$what"
    tar -xf "$work/packed/$name.tar" -C "$work/refused-$what"
    top=$work/refused-$what/$name
    sed -i -E "s/$line/$into/" "$top/sources.txt"
    grep -q '0\.0\.1-1' "$top/sources.txt" || fail "$what: the record no longer reads as this check expects"
    if (cd "$top" && PATH=$nogit ./rebuild.sh) >/dev/null 2>"$top.log"; then
        fail "$what: rebuild.sh built with a version Debian does not serve"
    fi
    tail -n 1 "$top.log" | grep -qE "Debian no longer serves [a-z0-9.+-]+ 0\.0\.1-1," ||
        fail "$what: the refusal said: $(tail -n 3 "$top.log")"
    [ -z "$(find "$top/mancala-$version" -maxdepth 1 -name 'build-*')" ] ||
        fail "$what: rebuild.sh began a build before it refused"
done <<<"$refusals"
echo "sources_rebuild: both archives build their programs again byte for byte without git, relink" \
    "against a changed SDL, and refuse a version Debian does not serve"
