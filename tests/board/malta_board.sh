#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Fetches what an emulated MIPS Malta board needs to start a program: Debian's mipsel kernel for the
# board (linux-image-*-4kc-malta) and its static busybox, and prints two paths, the kernel and the
# busybox binary, one a line. The packages come through an apt set-up of the cache's own
# (tools/sysroots/private_apt.sh). Each is kept under
# ${XDG_CACHE_HOME:-$HOME/.cache}/mancala-dev/malta/ by package and version, so a new version is
# fetched once and an old one is dropped; without a network the newest kept is used.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/sysroots/private_apt.sh
PRIVATE_APT_NAME=malta_board

ARCH=mipsel
KERNEL_PACKAGE=linux-image-4kc-malta
BUSYBOX_PACKAGE="busybox-static"

cache=${XDG_CACHE_HOME:-$HOME/.cache}/mancala-dev/malta
codename=$(private_apt_codename)
mkdir -p "$cache"
# One fetch at a time: checkouts side by side share the cache and its apt lists.
exec 9>"$cache/lock"
flock 9

print_kept() {
    local kernel busybox
    kernel=$(find "$cache" -path "*/linux-image-*_*/vmlinuz" | sort -V | tail -1)
    busybox=$(find "$cache" -path "*/${BUSYBOX_PACKAGE}_*/busybox" | sort -V | tail -1)
    [ -n "$kernel" ] && [ -n "$busybox" ] || return 1
    echo "$kernel"
    echo "$busybox"
}

setup_private_apt "$cache/apt" "$ARCH" "$codename"
if ! private_apt_update >/dev/null 2>&1; then
    private_apt_say "the archive cannot be reached; using what is kept in $cache"
    print_kept || { private_apt_say "nothing is kept there yet"; exit 1; }
    exit 0
fi

# The meta-package names the kernel of the day; the simulated installation gives its version.
# Name and version, "NAME_VERSION", of each package an installation of these would unpack.
resolve() {
    private_apt install -s --no-install-recommends "$@" |
        awk '$1 == "Inst" { v = $3; gsub(/[()]/, "", v); print $2 "_" v }'
}
wanted=$(resolve "$KERNEL_PACKAGE" "$BUSYBOX_PACKAGE")
kernel=$(echo "$wanted" | grep -E '^linux-image-[0-9].*-4kc-malta_' | head -1)
busybox=$(echo "$wanted" | grep -E "^${BUSYBOX_PACKAGE}_" | head -1)
if [ -z "$kernel" ] || [ -z "$busybox" ]; then
    private_apt_say "the archive names no $KERNEL_PACKAGE or $BUSYBOX_PACKAGE for $ARCH"
    exit 1
fi

# Unpacks package NAME_VERSION into its own folder and keeps only the file asked for.
fetch() {
    local key=$1 member=$2 keep=$3 dir=$cache/$1
    [ -f "$dir/$keep" ] && return 0
    local work=$cache/fetch.$$
    rm -rf "$work" && mkdir -p "$work/tree"
    private_apt_say "fetching ${key%%_*} ${key#*_}"
    (cd "$work" && private_apt download "${key%%_*}=${key#*_}" >/dev/null)
    dpkg-deb -x "$work"/*.deb "$work/tree"
    local found
    found=$(cd "$work/tree" && find . -path "./$member" | head -1)
    if [ -z "$found" ]; then
        private_apt_say "${key%%_*} holds no $member"
        rm -rf "$work"
        return 1
    fi
    mkdir -p "$dir.new"
    cp "$work/tree/$found" "$dir.new/$keep"
    rm -rf "$dir" "$work"
    mv "$dir.new" "$dir"
}

fetch "$kernel" "boot/vmlinuz-*" vmlinuz
fetch "$busybox" "bin/busybox" busybox
# Other versions are not needed again.
find "$cache" -mindepth 1 -maxdepth 1 -type d ! -name apt ! -name "$kernel" ! -name "$busybox" \
    -exec rm -rf {} +
echo "$cache/$kernel/vmlinuz"
echo "$cache/$busybox/busybox"
