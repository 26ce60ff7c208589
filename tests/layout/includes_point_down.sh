#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Fails when a file under src/ includes a header from its own floor's upper neighbours:
# app > ui > gfx > ai > game > platform, device; and when a file the game is built from includes
# the references of src/ai/reference/, which only the tests, the benchmarks and the fuzz targets
# link. Usage: includes_point_down.sh SOURCE_DIR
set -u
src=$1/src

floor_of() {
    case $1 in
    app) echo 6 ;; ui) echo 5 ;; gfx) echo 4 ;; ai) echo 3 ;; game) echo 2 ;;
    platform | device) echo 1 ;;
    *) echo 0 ;;
    esac
}

status=0
while IFS= read -r file; do
    folder=${file#"$src"/}
    folder=${folder%%/*}
    case $file in
    "$src"/ai/reference/*) ;;
    *)
        if grep -q '^[[:space:]]*#[[:space:]]*include[[:space:]]*"ai/reference/' "$file"; then
            echo "${file#"$1"/}: the game's code includes ai/reference/, which it does not link" >&2
            status=1
        fi
        ;;
    esac
    own=$(floor_of "$folder")
    if [ "$own" -eq 0 ]; then
        echo "$file: $folder is not a known floor" >&2
        status=1
        continue
    fi
    while IFS= read -r target; do
        [ "$target" = "$folder" ] && continue
        if [ "$(floor_of "$target")" -ge "$own" ]; then
            echo "${file#"$1"/}: $folder includes $target/, which is not below it" >&2
            status=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)\/.*/\1/p' "$file" | sort -u)
done < <(find "$src" -name '*.h' -o -name '*.cpp' | sort)
[ $status -eq 0 ] && echo "every include under src/ points down"
exit $status
