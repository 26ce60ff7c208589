#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# The committed icons are what make_icons draws from the committed pictures today.
# Usage: icons_match_artwork.sh MAKE_ICONS SOURCE_DIR SIZE...
set -euo pipefail
make_icons=$1 source=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$make_icons" "$source/assets" "$work" "$work/window_icon_pixels.cpp" "$@"
stale=""
for size in "$@"; do
    cmp -s "$work/mancala-$size.png" "$source/desktop/icons/mancala-$size.png" ||
        stale="$stale desktop/icons/mancala-$size.png"
done
cmp -s "$work/window_icon_pixels.cpp" "$source/src/gfx/window_icon_pixels.cpp" ||
    stale="$stale src/gfx/window_icon_pixels.cpp"
if [ -n "$stale" ]; then
    echo "stale:$stale; draw them again with: cmake --build build --target icons" >&2
    exit 1
fi
