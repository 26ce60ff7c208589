#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# The rebuild.sh of a sources archive (a release writes @VERSION@ and @SCRIPT@): builds again,
# from the archive's folder alone, what release @VERSION@ built from it, and prints its path last.
# It unpacks the game's source beside itself, afresh, and runs its tools/release/@SCRIPT@ on the
# versions and Debian sources that the archive records (sources.txt, debian/); README.txt says
# what that takes.
#   ./rebuild.sh                 the release's own build
#   ./rebuild.sh --sdl FOLDER    the same, with the SDL 1.2 source in FOLDER in place of Debian's
#   ./rebuild.sh --check-build   (the handheld's) the program without its clock layer
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
version=@VERSION@
script=@SCRIPT@
usage() {
    echo "usage: $0 [--sdl FOLDER] [--check-build]" >&2
    exit 2
}

options=()
while [ $# -gt 0 ]; do
    case $1:${2:-} in
        --sdl:?*)
            [ -d "$2" ] || { echo "rebuild: no folder $2" >&2; exit 2; }
            options+=(--sdl "$(cd "$2" && pwd)")
            shift 2
            ;;
        --check-build:*) options+=("$1") && shift ;;
        *) usage ;;
    esac
done

source=$here/mancala-$version
rm -rf "$source"
tar -xzf "$here/mancala-$version.tar.gz" -C "$here"
# Every time in a release is its commit's, which the files of the game's source carry.
SOURCE_DATE_EPOCH=$(stat -c %Y "$source")
export SOURCE_DATE_EPOCH
exec "$source/tools/release/$script" --rebuild "$here" "${options[@]}"
