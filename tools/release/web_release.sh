#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Builds the game for the web and stages dist/web/: index.html and the files it loads (the
# program, its pictures, the help text) and notices/, the licences and notices of everything
# built into the program, for any static server to serve as they are:
#   python3 -m http.server -d dist/web
# With --pack, dist/mancala-VERSION-web.tar.gz as well, and beside it
# dist/mancala-VERSION-web-sources.tar: the Debian source packages of the sysroot as fetched, what
# its recipe changes in them, and the game's own source at this commit; each with its checksum.
# --pack-sources DIR packs the sources archive alone into DIR, building nothing but the sysroot.
# --rebuild SOURCES [--sdl FOLDER] stages dist/web/ from the unpacked sources archive SOURCES, at
# the versions it records, with SDL's source FOLDER in place of Debian's if given (the archive's
# rebuild.sh runs it).
# Prints dist/web's path (or the bundle's).
set -euo pipefail
cd "$(dirname "$0")/../.."
. setup.sh
say() { echo "web_release: $*" >&2; }
usage() {
    echo "usage: $0 [--pack | --pack-sources DIR | --rebuild SOURCES [--sdl FOLDER]]" >&2
    exit 2
}

pack=no
sysroot_options=()
case ${1:-} in
    "") ;;
    --pack) pack=yes ;;
    --pack-sources)
        [ $# -eq 2 ] || usage
        pack=sources
        ;;
    --rebuild)
        case $#:${3:-} in
            2:) ;;
            4:--sdl) sysroot_options+=(--sdl "$(cd "$OLDPWD" && realpath -e "$4")") ;;
            *) usage ;;
        esac
        recorded=$(cd "$OLDPWD" && realpath -e "$2")
        sysroot_options+=(--recorded "$recorded")
        . tools/sysroots/private_apt.sh
        . tools/sysroots/recorded_build.sh
        get_recorded_pieces "$recorded"
        ;;
    *) usage ;;
esac

# Standard output carries only the path printed at the end.
ensure_packages $WEB_PACKAGES >&2
export NODE_PATH=/usr/share/nodejs
sysroot=$(tools/sysroots/web_sysroot.sh "${sysroot_options[@]}")
version=$(project_version)

# Packs the sources archive of the web's program into folder $1 (made if missing), with its
# .sha256. The same sysroot and commit give the same bytes.
pack_sources() {
    local out=$1 name=mancala-$version-web-sources pack
    pack=$(mktemp -d)
    # shellcheck disable=SC2064 # the folder is known now
    trap "rm -rf '$pack'" RETURN
    mkdir -p "$out" "$pack/$name/recipe"
    copy_checked_sources "$sysroot/sources.txt" "$sysroot/../downloads" "$pack/$name/debian" ||
        return 1
    cp "$sysroot/sources.txt" "$pack/$name/sources.txt"
    # What the sysroot's build changes in Debian's sources and how it configures them.
    (cd tools/sysroots && cp web_sdl_canvas.patch web_sysroot.sh source_build.sh "$pack/$name/recipe/")
    write_source_archive "$pack/$name/mancala-$version.tar.gz"
    write_sources_readme tools/release/web_sources.txt "$sysroot/sources.txt" \
        "$pack/$name/README.txt"
    write_rebuild_script web_release.sh "$pack/$name/rebuild.sh"
    # Its members are compressed already.
    write_fixed_tar "$pack" "$name" >"$pack/$name.tar"
    (cd "$pack" && sha256sum "$name.tar" >"$name.tar.sha256")
    mv "$pack/$name.tar" "$pack/$name.tar.sha256" "$out/"
}

if [ "$pack" = sources ]; then
    pack_sources "$2"
    realpath "$2/mancala-$version-web-sources.tar"
    exit 0
fi

dir=build-web
if [ -f "$dir/CMakeCache.txt" ] && ! grep -qxF "MANCALA_SYSROOT:UNINITIALIZED=$sysroot" "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
fi
# The pictures are packed into the program's data at the folder an installed game reads them
# from, under the prefix given here: emscripten's own would put its sysroot's folder there.
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-web.cmake -DMANCALA_SYSROOT="$sysroot" \
    -DCMAKE_BUILD_TYPE=Release -DMANCALA_TESTS=OFF -DMANCALA_BENCH=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr >"$dir.log" 2>&1 || {
    cat "$dir.log" >&2
    exit 1
}
cmake --build "$dir" -j "$(build_jobs)" --target mancala >>"$dir.log" 2>&1 || {
    tail -40 "$dir.log" >&2
    exit 1
}

out=dist/web
rm -rf "$out"
mkdir -p "$out"
cp web/index.html web/page.js web/page.css assets/help.txt "$out/"
cp web/storage.js "$out/"
cp desktop/icons/mancala-32.png "$out/icon.png"
# What makes it an installable page that plays without a network, and the pads it reads.
cp web/manifest.webmanifest web/service_worker.js web/gamepad.js "$out/"
mkdir -p "$out/icons"
cp web/icons/mancala-*.png "$out/icons/"
cp "$dir"/run/mancala.js "$dir"/run/mancala.wasm "$dir"/run/mancala.data "$out/"
# emscripten's packer names the pictures' data by a random UUID, new in every build; one made of
# the data's own sum keeps two builds of one commit alike byte for byte.
data_sum=$(sha256sum "$out/mancala.data" | cut -c1-32)
uuid=${data_sum:0:8}-${data_sum:8:4}-${data_sum:12:4}-${data_sum:16:4}-${data_sum:20:12}
sed -i -E "s/\"package_uuid\":\"[0-9a-f-]{36}\"/\"package_uuid\":\"$uuid\"/" "$out/mancala.js"
grep -qF "\"package_uuid\":\"$uuid\"" "$out/mancala.js" ||
    { say "mancala.js names its data in a way this script does not know"; exit 1; }
# The sysroot's libraries are linked in, and emscripten's C and C++ runtime with them.
mapfile -t dscs < <(recorded_dscs "$sysroot")
tools/release/gather_notices.sh "$out/notices" "${dscs[@]}"
mkdir -p "$out/notices/mancala" "$out/notices/emscripten"
cp LICENSE "$out/notices/mancala/LICENSE"
cp LICENSES/LicenseRef-Public-Domain.txt "$out/notices/mancala/font-6x10.txt"
cp LICENSES/HPND.txt "$out/notices/mancala/font-12x24.txt"
cp /usr/share/doc/emscripten/copyright "$out/notices/emscripten/debian-copyright"
{
    echo
    echo "mancala/: the game's own licence and those of its two fonts. emscripten/: Debian's"
    echo "copyright file of the compiler whose C and C++ runtime is built into the program."
    echo
    echo "The sources of the libraries built into the program, and the game's own, are in"
    echo "mancala-$version-web-sources.tar, beside this release's mancala-$version-web.tar.gz."
} >>"$out/notices/README.txt"
# The worker keeps the bundle's files for visits without a network, each by its sum.
tools/release/stamp_web_worker.sh "$out"
sizes=$(cd "$out" && for f in mancala.wasm mancala.js mancala.data; do
    printf '%s %s KB, ' "$f" "$(($(gzip -9c "$f" | wc -c) / 1024))"
done)
say "${sizes%, } gzipped"
if [ "$pack" = no ]; then
    realpath "$out"
    exit 0
fi
name=mancala-$version-web
stage=$dir/pack
rm -rf "$stage"
mkdir -p "$stage"
cp -a "$out" "$stage/$name"
write_fixed_tar "$stage" "$name" | gzip -9n >"dist/$name.tar.gz"
(cd dist && sha256sum "$name.tar.gz" >"$name.tar.gz.sha256")
pack_sources dist
realpath "dist/$name.tar.gz"
