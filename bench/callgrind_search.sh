#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Machine instructions per node of one search of the Awari opening (level 8 unless given),
# counted by callgrind on a Release build in build-release/.
set -euo pipefail
cd "$(dirname "$0")/.."
. setup.sh
ensure_packages valgrind

level=${1:-8}
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DMANCALA_TESTS=OFF >/dev/null
cmake --build build-release -j "$(build_jobs)" --target search_bench >/dev/null

profile=$(mktemp)
trap 'rm -f "$profile"' EXIT
report=$(valgrind --tool=callgrind --callgrind-out-file="$profile" \
    --toggle-collect='choose_cpu_move*' build-release/bench/search_bench --search-once "$level" \
    2>/dev/null)
nodes=${report##* }
instructions=$(awk '/^(summary|totals):/ { print $2; exit }' "$profile")
echo "$report"
awk -v i="$instructions" -v n="$nodes" \
    'BEGIN { printf "%d instructions in choose_cpu_move, %.1f per node\n", i, i / n }'
