#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Builds the game for the device and packs dist/mancala-VERSION-mipsel.tar.gz: the play folder
# (static and stripped: its code runs on any MIPS32 release 1 CPU, but it programs the handheld's
# clock and is for that device alone), the licences and notices of everything linked into it, a
# short text on putting it on the device, and the checksums of all of them. Beside it goes
# dist/mancala-VERSION-mipsel-sources.tar: the Debian source packages of the sysroot as fetched,
# the game's own source at this commit, and a rebuild.sh that builds the program again from them.
# The device build (MANCALA_DEVICE=ON) programs the handheld's CPU clock and is never run here.
# The checks run the same configuration with MANCALA_DEVICE=OFF, the clock layer being the only
# difference:
#   tools/release/device_release.sh
#       the device build and its archive
#   tools/release/device_release.sh --check-build
#       the check build alone; prints its staged play folder
#   tools/release/device_release.sh --pack STAGE DIR
#       packs a staged play folder into DIR as a release would
#   tools/release/device_release.sh --rebuild SOURCES [--sdl FOLDER] [--check-build]
#       the device build (or the check build) from the unpacked sources archive SOURCES, at the
#       versions it records, with SDL's source FOLDER in place of Debian's if given; prints the
#       program's path. The archive's rebuild.sh runs it.
# VERSION is the project's own, as --version prints it.
set -euo pipefail
cd "$(dirname "$0")/../.."
. setup.sh
say() { echo "device_release: $*" >&2; }
usage() {
    echo "usage: $0 [--check-build | --pack STAGE DIR |" \
        "--rebuild SOURCES [--sdl FOLDER] [--check-build]]" >&2
    exit 2
}

mode=release
sysroot_options=()
case ${1:-} in
    "") ;;
    --check-build) mode=check ;;
    --pack)
        [ $# -eq 3 ] || usage
        mode=pack
        ;;
    --rebuild)
        [ $# -ge 2 ] || usage
        mode=rebuild
        recorded=$(cd "$OLDPWD" && realpath -e "$2")
        device=ON
        shift 2
        while [ $# -gt 0 ]; do
            case $1:${2:-} in
                --sdl:?*) sysroot_options+=(--sdl "$(cd "$OLDPWD" && realpath -e "$2")") && shift 2 ;;
                --check-build:*) device=OFF && shift ;;
                *) usage ;;
            esac
        done
        sysroot_options+=(--recorded "$recorded")
        ;;
    *) usage ;;
esac

# Standard output carries only the path printed at the end.
if [ "$mode" = rebuild ]; then
    . tools/sysroots/private_apt.sh
    . tools/sysroots/recorded_build.sh
    get_recorded_pieces "$recorded"
fi
# shellcheck disable=SC2086
ensure_packages $DEVICE_PACKAGES >&2
sysroot=$(tools/sysroots/device_sysroot.sh "${sysroot_options[@]}")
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
if [ "$mode" = rebuild ]; then
    dir=build-device
    [ "$device" = ON ] || dir=build-device-check
    build_and_stage "$dir" "$device"
    realpath "$dir/stage/mancala"
    exit 0
fi

# Packs the staged play folder $1 into folder $2 (made if missing): the handheld's archive and
# the sources archive, each with a .sha256 beside it. The same stage, sysroot and commit give the
# same bytes. Prints the path of the handheld's archive.
pack_release() {
    local stage=$1 out=$2 version name pack
    version=$(project_version)
    name=mancala-$version-mipsel
    pack=$(mktemp -d)
    # shellcheck disable=SC2064 # the folder is known now
    trap "rm -rf '$pack'" RETURN
    mkdir -p "$out" "$pack/$name" "$pack/$name-sources/debian"
    cp -a "$stage" "$pack/$name/mancala"

    local dscs
    mapfile -t dscs < <(recorded_dscs "$sysroot")
    tools/release/gather_notices.sh "$pack/$name/notices" "${dscs[@]}"
    cp -r "$sysroot/notices/libgcc" "$pack/$name/notices/libgcc"
    mkdir -p "$pack/$name/notices/mancala"
    cp LICENSE "$pack/$name/notices/mancala/LICENSE"
    cp LICENSES/LicenseRef-Public-Domain.txt "$pack/$name/notices/mancala/font-6x10.txt"
    cp LICENSES/HPND.txt "$pack/$name/notices/mancala/font-12x24.txt"
    sed "s/@VERSION@/$version/g" tools/release/device_install.txt >"$pack/$name/INSTALL.txt"
    (cd "$pack/$name" && find . -type f | LC_ALL=C sort | sed 's|^\./||' | xargs sha256sum >../sums)
    mv "$pack/sums" "$pack/$name/SHA256SUMS"

    # Every source package of the sysroot but gcc's: libgcc's routines are under GCC's runtime
    # library exception, which asks for no source, so only its notices go along.
    copy_checked_sources "$sysroot/sources.txt" "$sysroot/../downloads" \
        "$pack/$name-sources/debian" 'gcc-*' || return 1
    cp "$sysroot/sources.txt" "$pack/$name-sources/sources.txt"
    write_source_archive "$pack/$name-sources/mancala-$version.tar.gz"
    write_sources_readme tools/release/device_sources.txt "$sysroot/sources.txt" \
        "$pack/$name-sources/README.txt"
    write_rebuild_script device_release.sh "$pack/$name-sources/rebuild.sh"

    write_fixed_tar "$pack" "$name" | gzip -9n >"$pack/$name.tar.gz"
    # Its members are compressed already.
    write_fixed_tar "$pack" "$name-sources" >"$pack/$name-sources.tar"
    local file
    for file in "$name.tar.gz" "$name-sources.tar"; do
        (cd "$pack" && sha256sum "$file" >"$file.sha256")
        mv "$pack/$file" "$pack/$file.sha256" "$out/"
    done
    realpath "$out/$name.tar.gz"
}

if [ "$mode" = pack ]; then
    pack_release "$(realpath "$2")" "$3"
    exit 0
fi

build_and_stage build-device ON
pack_release build-device/stage dist
say "$(file -b build-device/stage/mancala | cut -d, -f1-3), $(du -k build-device/stage/mancala | cut -f1) KB"
