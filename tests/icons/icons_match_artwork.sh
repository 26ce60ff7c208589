#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# The committed icons are what make_icons draws from the committed pictures today.
# Usage: icons_match_artwork.sh MAKE_ICONS SOURCE_DIR FOLDER SIZE... [FOLDER SIZE...]...
# with each FOLDER of icons named from SOURCE_DIR.
set -euo pipefail
make_icons=$1 source=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The same groups, drawn into folders of the work folder; the first one comes with the window's
# icon.
drawn=() folder=""
for word in "$@"; do
    case $word in
        [0-9]*) drawn+=("$word") ;;
        *)
            folder=$word
            mkdir -p "$work/$folder"
            drawn+=("$work/$folder")
            [ ${#drawn[@]} -eq 1 ] && drawn+=("$work/window_icon_pixels.cpp")
            ;;
    esac
done
"$make_icons" "$source/assets" "${drawn[@]}"
stale=""
for word in "$@"; do
    case $word in
        [0-9]*)
            cmp -s "$work/$folder/mancala-$word.png" "$source/$folder/mancala-$word.png" ||
                stale="$stale $folder/mancala-$word.png"
            ;;
        *) folder=$word ;;
    esac
done
cmp -s "$work/window_icon_pixels.cpp" "$source/src/gfx/window_icon_pixels.cpp" ||
    stale="$stale src/gfx/window_icon_pixels.cpp"
if [ -n "$stale" ]; then
    echo "stale:$stale; draw them again with: cmake --build build --target icons" >&2
    exit 1
fi
