#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Fails when units of src/ (a header and its source, src/FOLDER/NAME.h and .cpp) include each other
# round in a circle, directly or through others, and names the circle.
# Usage: no_include_circles.sh SOURCE_DIR
set -u
src=$1/src
cd "$src" || exit 1

# "unit included-unit" for every include of another unit.
edges=$(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort | while IFS= read -r file; do
    unit=${file%.*}
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_/]*\)\.h".*/\1/p' "$file" |
        while IFS= read -r target; do
            [ "$target" != "$unit" ] && echo "$unit $target"
        done
done | sort -u)

# Walks from every unit; a walk that comes back to a unit on its own path has found a circle.
circles=$(echo "$edges" | awk '
    { next_of[$1] = next_of[$1] " " $2 }
    function walk(unit, path,    n, targets, i, t) {
        if (unit in on_path) {
            if (unit == start)
                print path
            return
        }
        if (unit in done)
            return
        on_path[unit] = 1
        n = split(next_of[unit], targets, " ")
        for (i = 1; i <= n; ++i) {
            t = targets[i]
            walk(t, path " -> " t)
        }
        delete on_path[unit]
    }
    END {
        for (start in next_of) {
            delete on_path
            walk(start, start)
            done[start] = 1
        }
    }' | sort -u)

if [ -n "$circles" ]; then
    echo "units of src/ that include each other in a circle:" >&2
    echo "$circles" | head -20 >&2
    exit 1
fi
echo "no circle of includes under src/"
