#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Unpacks Debian's sdl12-compat (SDL 1.2's interface over SDL 2, package libsdl1.2-compat) and
# whatever of SDL 2 it needs that this machine lacks, and prints the library path (two folders)
# to put in LD_LIBRARY_PATH so that the game and its tests run on it instead of the classic SDL 1.2.
# Nothing is installed: the packages come through an apt set-up of the cache's own
# (tools/sysroots/private_apt.sh) and are unpacked with dpkg-deb -x under
# ${XDG_CACHE_HOME:-$HOME/.cache}/mancala-dev/sdl12-compat/, one tree a set of package versions;
# without a network the newest tree kept is used.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/sysroots/private_apt.sh
PRIVATE_APT_NAME=sdl12_compat

PACKAGE=libsdl1.2-compat
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/mancala-dev/sdl12-compat
codename=$(private_apt_codename)
mkdir -p "$cache"
# One fetch at a time: checkouts side by side share the cache and its apt lists.
exec 9>"$cache/lock"
flock 9

# The package puts its libSDL-1.2.so.0 in a folder of its own, beside the classic library's.
library_path() {
    echo "$1/usr/lib/$multiarch/sdl12-compat:$1/usr/lib/$multiarch"
}

print_kept() {
    local kept
    kept=$(find "$cache" -mindepth 3 -maxdepth 3 -path "*/tree/.complete" -printf '%T@ %h\n' |
        sort -n | tail -1 | cut -d' ' -f2)
    [ -n "$kept" ] || return 1
    library_path "$kept"
}

setup_private_apt "$cache/apt" "$arch" "$codename"
# The lists are refreshed once a day at most.
if ! private_apt_update >"$cache/update.log" 2>&1; then
    private_apt_say "the archive cannot be reached; using what is kept in $cache"
    print_kept || { private_apt_say "nothing is kept there yet"; exit 1; }
    exit 0
fi

# What an installation on an empty system would unpack, less what this machine has already:
# its own C library and X libraries stay the ones in use.
wanted=$(private_apt install -s --no-install-recommends "$PACKAGE" |
    awk '$1 == "Inst" { v = $3; gsub(/[()]/, "", v); print $2 "=" v }' | while read -r entry; do
    name=${entry%%=*}
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" ||
        echo "$entry"
done | sort)
if ! echo "$wanted" | grep -q "^$PACKAGE="; then
    private_apt_say "the archive has no $PACKAGE for $arch"
    exit 1
fi

key=$(echo "$wanted" | sha256sum | cut -c1-16)
root=$cache/$key
if [ ! -f "$root/tree/.complete" ]; then
    private_apt_say "unpacking $(echo "$wanted" | wc -l) packages: $(echo "$wanted" | tr '\n' ' ')"
    work=$cache/work.$$
    rm -rf "$work" && mkdir -p "$work/debs" "$work/tree"
    # shellcheck disable=SC2086
    (cd "$work/debs" && private_apt download $wanted >/dev/null)
    for deb in "$work"/debs/*.deb; do
        dpkg-deb -x "$deb" "$work/tree"
    done
    rm -rf "$work/tree/usr/share"
    echo "$wanted" >"$work/tree/.packages"
    touch "$work/tree/.complete"
    rm -rf "$root"
    mkdir -p "$root"
    mv "$work/tree" "$root/tree"
    rm -rf "$work"
fi
touch "$root/tree/.complete"
# Other sets are not needed again.
find "$cache" -mindepth 1 -maxdepth 1 -type d ! -name apt ! -name "$key" -exec rm -rf {} +
library_path "$root/tree"
