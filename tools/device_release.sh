#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Builds the game for the device and packs dist/mancala-VERSION-mipsel.tar.gz: the play folder
# (static and stripped: its code runs on any MIPS32 release 1 CPU, but it programs the handheld's
# clock and is for that device alone), a short text on putting it on the device, and the
# checksums of both.
# The device build (MANCALA_DEVICE=ON) programs the handheld's CPU clock and is never run here.
# The checks run the same configuration with MANCALA_DEVICE=OFF, the clock layer being the only
# difference:
#   tools/device_release.sh                 the device build and its archive
#   tools/device_release.sh --check-build   the check build alone; prints its staged play folder
# VERSION is the project's own, as --version prints it.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh
say() { echo "device_release: $*" >&2; }

mode=release
case ${1:-} in
    "") ;;
    --check-build) mode=check ;;
    *)
        echo "usage: $0 [--check-build]" >&2
        exit 2
        ;;
esac

# Standard output carries only the path printed at the end.
ensure_packages cmake make pkg-config gcc-mipsel-linux-gnu g++-mipsel-linux-gnu dpkg-dev xz-utils \
    file >&2
sysroot=$(tools/device_sysroot.sh)
prefix=$sysroot/bin/mipsel-linux-musl-

# Builds folder $1 with MANCALA_DEVICE=$2 and stages its stripped install in $1/stage; prints
# nothing.
build_and_stage() {
    local dir=$1 device=$2
    configure_cross_build "$dir" "$sysroot" -DMANCALA_CROSS_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DMANCALA_TESTS=OFF -DMANCALA_BENCH=OFF -DMANCALA_HANDHELD=ON \
        -DMANCALA_DEVICE="$device" >"$dir.log" 2>&1 || {
        cat "$dir.log" >&2
        return 1
    }
    cmake --build "$dir" -j "$(build_jobs)" --target mancala >>"$dir.log" 2>&1 || {
        tail -40 "$dir.log" >&2
        return 1
    }
    rm -rf "$dir/stage"
    cmake --install "$dir" --component handheld --prefix "$dir/stage" --strip >>"$dir.log" 2>&1 || {
        tail -20 "$dir.log" >&2
        return 1
    }
}

if [ "$mode" = check ]; then
    build_and_stage build-device-check OFF
    realpath build-device-check/stage
    exit 0
fi

build_and_stage build-device ON
version=$(project_version)
name=mancala-$version-mipsel
pack=build-device/pack
rm -rf "$pack"
mkdir -p "$pack/$name" dist
cp -a build-device/stage "$pack/$name/mancala"
sed "s/@VERSION@/$version/g" tools/device_install.txt >"$pack/$name/INSTALL.txt"
(cd "$pack/$name" && find . -type f | LC_ALL=C sort | sed 's|^\./||' | xargs sha256sum >../sums)
mv "$pack/sums" "$pack/$name/SHA256SUMS"
# The same sources give the same archive: fixed owners, order and times.
stamp=$(git log -1 --format=%ct 2>/dev/null || echo 0)
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$stamp" -C "$pack" -cf - "$name" |
    gzip -9n >"dist/$name.tar.gz"
(cd dist && sha256sum "$name.tar.gz" >"$name.tar.gz.sha256")
say "$(file -b build-device/stage/mancala | cut -d, -f1-3), $(du -k build-device/stage/mancala | cut -f1) KB"
realpath "dist/$name.tar.gz"
