#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Brings every C++ file of src/ and tests/ to the layout of .clang-format.
# Usage: tests/layout/format.sh [--check] [SOURCE_DIR]
#   --check  changes nothing; lists the files that differ and exits 1 if there are any.
# Exit status 77 (skipped) when clang-format is not installed.
set -u
check=false
if [ "${1:-}" = "--check" ]; then
    check=true
    shift
fi
cd "${1:-$(dirname "$0")/../..}" || exit 1

if ! command -v clang-format >/dev/null 2>&1; then
    echo "clang-format is not installed; skipped" >&2
    exit 77
fi

mapfile -t files < <(find src tests \( -name '*.cpp' -o -name '*.h' \) -type f | LC_ALL=C sort)
if ! $check; then
    clang-format -i --style=file "${files[@]}"
    exit $?
fi

status=0
for file in "${files[@]}"; do
    if ! clang-format --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "$file: not as .clang-format lays it out (tests/layout/format.sh fixes it)" >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "every C++ file of src/ and tests/ follows .clang-format"
exit $status
