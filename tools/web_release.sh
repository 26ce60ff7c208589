#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Builds the game for the web and stages dist/web/: index.html and the files it loads (the
# program, its pictures, the help text) and notices/, the licences and notices of everything
# built into the program, for any static server to serve as they are:
#   python3 -m http.server -d dist/web
# With --pack, dist/mancala-VERSION-web.tar.gz and its checksum as well. Prints dist/web's path
# (or the archive's).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh
say() { echo "web_release: $*" >&2; }

pack=no
case ${1:-} in
    "") ;;
    --pack) pack=yes ;;
    *)
        echo "usage: $0 [--pack]" >&2
        exit 2
        ;;
esac

# Standard output carries only the path printed at the end.
ensure_packages $WEB_PACKAGES >&2
export NODE_PATH=/usr/share/nodejs
sysroot=$(tools/web_sysroot.sh)
dir=build-web
if [ -f "$dir/CMakeCache.txt" ] && ! grep -qxF "MANCALA_SYSROOT:UNINITIALIZED=$sysroot" "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
fi
# The pictures are packed into the program's data as the folder it reads them from.
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-web.cmake -DMANCALA_SYSROOT="$sysroot" \
    -DCMAKE_BUILD_TYPE=Release -DMANCALA_TESTS=OFF -DMANCALA_BENCH=OFF \
    -DMANCALA_INSTALL_DATADIR=/game >"$dir.log" 2>&1 || {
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
cp desktop/icons/mancala-32.png "$out/icon.png"
cp "$dir"/run/mancala.js "$dir"/run/mancala.wasm "$dir"/run/mancala.data "$out/"
# The sysroot's libraries are linked in, and emscripten's C and C++ runtime with them.
dscs=()
for dsc in $(awk '$1 == "source" { print $3 }' "$sysroot/sources.txt"); do
    dscs+=("$sysroot/../downloads/$dsc.dsc")
done
tools/gather_notices.sh "$out/notices" "${dscs[@]}"
mkdir -p "$out/notices/mancala" "$out/notices/emscripten"
cp LICENSE "$out/notices/mancala/LICENSE"
cp LICENSES/LicenseRef-Public-Domain.txt "$out/notices/mancala/font-6x10.txt"
cp LICENSES/HPND.txt "$out/notices/mancala/font-12x24.txt"
cp /usr/share/doc/emscripten/copyright "$out/notices/emscripten/debian-copyright"
{
    echo
    echo "mancala/: the game's own licence and those of its two fonts. emscripten/: Debian's"
    echo "copyright file of the compiler whose C and C++ runtime is built into the program."
} >>"$out/notices/README.txt"
sizes=$(cd "$out" && for f in mancala.wasm mancala.js mancala.data; do
    printf '%s %s KB, ' "$f" "$(($(gzip -9c "$f" | wc -c) / 1024))"
done)
say "${sizes%, } gzipped"
if [ "$pack" = no ]; then
    realpath "$out"
    exit 0
fi
version=$(project_version)
name=mancala-$version-web
stage=$dir/pack
rm -rf "$stage"
mkdir -p "$stage"
cp -a "$out" "$stage/$name"
# The same sources give the same archive: fixed owners, order and times.
stamp=$(source_date_epoch)
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$stamp" --mode=go-w -C "$stage" -cf - "$name" |
    gzip -9n >"dist/$name.tar.gz"
(cd dist && sha256sum "$name.tar.gz" >"$name.tar.gz.sha256")
realpath "dist/$name.tar.gz"
