#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Packs the staged check build ($1, from tools/release/device_release.sh --check-build) as a release
# packs the device's program, twice in folders at different paths, and fails unless both give
# the same bytes, the handheld's archive carries the notices of every library the program links
# and its sums hold, and the sources archive holds the sysroot's Debian source packages as their
# .dsc files list them and the project's source at this commit.
set -euo pipefail
cd "$(dirname "$0")/../.."
. setup.sh
. tests/release/debian_sources.sh
stage=$(realpath "$1")
build=$(dirname "$stage")
fail() {
    echo "device_pieces: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(project_version)
name=mancala-$version-mipsel
pack_twice_alike "$work" "$name.tar.gz $name-sources.tar" \
    tools/release/device_release.sh --pack "$stage" || fail "packing twice did not hold"

mkdir "$work/unpacked"
tar -xzf "$work/one/$name.tar.gz" -C "$work/unpacked"
tar -xf "$work/one/$name-sources.tar" -C "$work/unpacked"
game=$work/unpacked/$name
sources=$work/unpacked/$name-sources
(cd "$game" && sha256sum --quiet -c SHA256SUMS) || fail "the handheld's SHA256SUMS does not hold"
cmp -s "$game/mancala/mancala" "$stage/mancala" || fail "the archive's program is not the stage's"
grep -qF "$name-sources.tar" "$game/INSTALL.txt" || fail "INSTALL.txt does not name the sources archive"

# Every static library of the program's link, by the package whose notices must come with it.
sysroot=$(sed -n 's|^\(/[^ ]*\)/bin/mipsel-linux-musl-g++ .*|\1|p' \
    "$build/CMakeFiles/mancala.dir/link.txt" | head -1)
[ -n "$sysroot" ] || fail "the link command names no sysroot compiler"
libraries=$( (
    grep -o '[^ ]*/usr/lib/lib[^ /]*\.a' "$build/CMakeFiles/mancala.dir/link.txt"
    grep -o 'usr/lib/lib[^ /"]*\.a' "$sysroot/bin/mipsel-linux-musl-g++"
) | sed 's|.*/lib\([^/]*\)\.a$|\1|' | LC_ALL=C sort -u)
[ -n "$libraries" ] || fail "no library found in the program's link"
# library, notices folder, file that must hold the text, words the text must hold
expectations="
c musl COPYRIGHT MIT
m musl COPYRIGHT MIT
pthread musl COPYRIGHT MIT
gcc gcc-* debian-copyright GCC_RUNTIME_LIBRARY_EXCEPTION
gcc libgcc COPYING.RUNTIME GCC_RUNTIME_LIBRARY_EXCEPTION
gcc libgcc README.txt permission_to_link_the_compiled_version
cxx_runtime libgcc README.txt libstdc++'s_headers
cxx_runtime mancala LICENSE MIT_License
z zlib LICENSE Jean-loup_Gailly
png16 libpng1.6 LICENSE PNG_Reference_Library_License
SDL libsdl1.2 COPYING GNU_LESSER_GENERAL_PUBLIC_LICENSE
SDL_image sdl-image1.2 COPYING Sam_Lantinga
"
for library in $libraries; do
    lines=$(echo "$expectations" | awk -v l="$library" '$1 == l')
    [ -n "$lines" ] || fail "the program links lib$library.a, whose notices nothing here knows"
    while read -r _ folder file words; do
        # shellcheck disable=SC2086 # the folder may be a pattern
        path=$(ls -d "$game/notices/"$folder 2>/dev/null | head -1)
        [ -n "$path" ] && [ -f "$path/$file" ] || fail "lib$library.a: no notices/$folder/$file"
        grep -qiF "${words//_/ }" "$path/$file" ||
            fail "notices/$folder/$file does not hold '${words//_/ }'"
    done <<<"$lines"
done
for text in GPL-3 LGPL-2.1; do
    cmp -s "$game/notices/common-licenses/$text" "/usr/share/common-licenses/$text" ||
        fail "notices/common-licenses/$text is not the licence's text"
done
cmp -s "$game/notices/mancala/LICENSE" LICENSE || fail "notices/mancala/LICENSE is not the game's"

# The sysroot's source packages, gcc's left out, each with every file its .dsc lists and sums.
check_debian_sources "$sysroot" "$sources/debian" 'gcc-*' ||
    fail "the sources archive's debian/ is not the sysroot's"
cmp -s "$sources/sources.txt" "$sysroot/sources.txt" || fail "sources.txt is not the sysroot's record"
write_source_archive "$work/project.tar.gz"
cmp -s "$sources/mancala-$version.tar.gz" "$work/project.tar.gz" ||
    fail "the project's source in the sources archive is not this commit's"
echo "device_pieces: both packings alike; notices of every linked library; sources as fetched"
