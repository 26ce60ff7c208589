#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Builds a sysroot of Debian's mipsel libraries for the whole game (SDL 1.2, SDL_image, libpng, zlib
# and what they need at run time) and prints its path. Usage: tools/sysroots/mips_sysroot.sh
# [folder] (default build-sysroot-mipsel/) The packages come through an apt set-up of the folder's
# own (tools/sysroots/private_apt.sh) and are unpacked with dpkg-deb -x: the system's apt and dpkg
# state never change. A sysroot of the same package list is reused.
set -euo pipefail
cd "$(dirname "$0")/../.."

ARCH=mipsel
# The run-time closure of these is taken; libstdc++6 brings libc6 and libgcc-s1, which the
# emulator needs for the loader /lib/ld.so.1.
RUNTIME_PACKAGES="libsdl1.2debian libsdl-image1.2 libpng16-16 zlib1g libstdc++6"
# Headers, pkg-config files and link names only: their own dependencies are the desktop's
# development world (X11, ALSA, PulseAudio headers) and the game links against none of it.
DEV_PACKAGES="libsdl1.2-dev libsdl-image1.2-dev libpng-dev zlib1g-dev"

out=$(realpath -m "${1:-build-sysroot-mipsel}")
sysroot=$out/sysroot
apt_dir=$out/apt
stamp=$sysroot/.packages

say() { echo "mips_sysroot: $*" >&2; }

. tools/sysroots/private_apt.sh
PRIVATE_APT_NAME=mips_sysroot
codename=$(private_apt_codename)
wanted="$ARCH $codename runtime: $RUNTIME_PACKAGES dev: $DEV_PACKAGES"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    echo "$sysroot"
    exit 0
fi

rm -rf "$apt_dir" "$sysroot.new"
setup_private_apt "$apt_dir" "$ARCH" "$codename"
mkdir -p "$apt_dir/debs" "$sysroot.new"
say "building a $ARCH sysroot from $PRIVATE_APT_MIRROR $codename main in $sysroot"

private_apt_update >/dev/null
# The simulated installation on an empty system is the true closure; apt-cache depends would
# follow every alternative of the virtual packages as well.
# shellcheck disable=SC2086
closure=$(private_apt install -s --no-install-recommends $RUNTIME_PACKAGES |
    awk '$1 == "Inst" { print $2 }')
# shellcheck disable=SC2086
closure=$(printf '%s\n' $closure $DEV_PACKAGES | sort -u)
# shellcheck disable=SC2086
(cd "$apt_dir/debs" && private_apt download $closure >/dev/null)

for deb in "$apt_dir"/debs/*.deb; do
    dpkg-deb -x "$deb" "$sysroot.new"
done
# Absolute links point at this machine's own files once the tree is not /: make them relative.
find "$sysroot.new" -type l | while read -r link; do
    target=$(readlink "$link")
    case $target in
        /*) ln -sfn "$(realpath -ms --relative-to="$(dirname "$link")" "$sysroot.new$target")" "$link" ;;
    esac
done
# An empty cache keeps the emulated loader from reading this machine's /etc/ld.so.cache.
mkdir -p "$sysroot.new/etc"
: >"$sysroot.new/etc/ld.so.cache"
rm -rf "$sysroot.new"/usr/share/{doc,man,info,locale,lintian,bug}

echo "$closure" >"$out/package-list.txt"
echo "$wanted" >"$sysroot.new/.packages"
rm -rf "$sysroot"
mv "$sysroot.new" "$sysroot"
# A new package list downloads afresh, so the archives and indexes are not worth keeping.
rm -rf "$apt_dir"
say "$(wc -l <"$out/package-list.txt") packages, $(du -sh "$sysroot" | cut -f1)"
echo "$sysroot"
