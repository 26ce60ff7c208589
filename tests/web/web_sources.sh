#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Packs the web program's sources archive twice, from two working folders into folders at different
# paths, and fails unless both give the same bytes, its sum holds, it holds the web sysroot's Debian
# source packages as their .dsc files list them, the recipe's changes to them and the project's
# source at this commit, and the staged page's notices ($1, from tools/release/web_release.sh) name
# it, and that page reads its pictures where an installed game does and names no folder of this
# machine. Builds no program: the sysroot is the one the page was built on.
set -euo pipefail
cd "$(dirname "$0")/../.."
. setup.sh
. tests/release/debian_sources.sh
site=$(realpath "$1")
fail() {
    echo "web_sources: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(project_version)
name=mancala-$version-web-sources
pack_twice_alike "$work" "$name.tar" tools/release/web_release.sh --pack-sources ||
    fail "packing twice did not hold"

grep -qF "$name.tar" "$site/notices/README.txt" || fail "the page's notices do not name $name.tar"

# The program reads its pictures where an installed game does, and names no folder of the
# machine it was built on.
data=/usr/share/games/mancala-awari
grep -qxF "$data" <(strings -n 8 "$site/mancala.wasm") || fail "mancala.wasm does not read its data from $data"
outside=$(grep -o '"filename":"[^"]*"' "$site/mancala.js" | grep -vF "\"filename\":\"$data/" || true)
[ -z "$outside" ] || fail "mancala.js packs files outside $data: $(echo "$outside" | head -3)"
sysroot=$(tools/sysroots/web_sysroot.sh 2>/dev/null)
for folder in "$PWD" "$sysroot" "$(em-config CACHE)" "$HOME"; do
    ! grep -qF "$folder" "$site/mancala.wasm" "$site/mancala.js" || fail "the page names $folder"
done

tar -xf "$work/one/$name.tar" -C "$work"
sources=$work/$name
grep -q '^source libsdl1.2 ' "$sysroot/sources.txt" || fail "the web sysroot records no SDL source"
check_debian_sources "$sysroot" "$sources/debian" ||
    fail "the sources archive's debian/ is not the sysroot's"
cmp -s "$sources/sources.txt" "$sysroot/sources.txt" || fail "sources.txt is not the sysroot's record"
for file in web_sdl_canvas.patch web_sysroot.sh source_build.sh; do
    cmp -s "$sources/recipe/$file" "tools/sysroots/$file" ||
        fail "recipe/$file is not the one the sysroot was built by"
done
write_source_archive "$work/project.tar.gz"
cmp -s "$sources/mancala-$version.tar.gz" "$work/project.tar.gz" ||
    fail "the project's source in the sources archive is not this commit's"
grep -qF "mancala-$version-web.tar.gz" "$sources/README.txt" ||
    fail "README.txt names no web bundle"
echo "web_sources: both packings alike; sources as fetched; the notices name the archive"
