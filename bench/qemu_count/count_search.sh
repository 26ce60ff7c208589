#!/usr/bin/env bash
# SPDX-FileCopyrightText: the Mancala maintainers
# SPDX-License-Identifier: MIT
# Counts what the search costs on the device's CPU: guest instructions of bench/search_count,
# cross-built in Release for 32-bit little-endian MIPS, run under qemu-mipsel with the counting
# plugin of this folder, beside the x86-64 count of the same program under callgrind.
#
#   bench/qemu_count/count_search.sh [HIGH [LOW [ENGINE]]]
#       instructions per node over the bench positions and the held-out ones, per position and per
#       rule set: (instructions at level HIGH - at level LOW) / (nodes at HIGH - at LOW), so that
#       start-up and the search's own set-up cancel out. HIGH is 8 and LOW 1 unless given;
#       ENGINE is exhaustive unless given (or pruned, the game's search).
#   bench/qemu_count/count_search.sh --move POSITION [LEVEL [MHZ [ENGINE]]]
#       the MIPS instructions of one move (level 10 unless given, start-up taken off) and the
#       seconds it takes at MHZ (200 unless given) and one instruction per cycle, a lower bound
#       for an in-order core. POSITION is an index or a name from `search_count` without
#       arguments, or reachable_N; ENGINE is pruned (the game's search) or exhaustive.
#   bench/qemu_count/count_search.sh --level-ten [COUNT]
#       for both engines, the nodes and MIPS instructions of one level-10 move on every bench and
#       held-out position, the slowest per set and rule set, and the same for the slowest of COUNT
#       (3000 unless given) positions reached in games, picked by the pruned search's nodes.
#
# Builds in build-count/ (the plugin), build-count-mips/ and build-count-x86/.
set -euo pipefail
cd "$(dirname "$0")/../.."
. setup.sh
ensure_packages cmake make gcc g++ g++-mipsel-linux-gnu qemu-user valgrind

jobs=$(build_jobs)
sysroot=/usr/mipsel-linux-gnu

mkdir -p build-count
plugin=$PWD/build-count/insn_count.so
if [ ! -e "$plugin" ] || [ bench/qemu_count/insn_count.c -nt "$plugin" ]; then
    cc -std=c11 -Wall -Wextra -O2 -shared -fPIC -o "$plugin" bench/qemu_count/insn_count.c
fi

# Quiet unless something fails.
quietly() {
    local log=build-count/step.log
    "$@" >"$log" 2>&1 || { cat "$log" >&2; return 1; }
}
quietly cmake -S . -B build-count-mips -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mipsel.cmake \
    -DCMAKE_BUILD_TYPE=Release -DMANCALA_CORE_ONLY=ON -DMANCALA_TESTS=OFF -DMANCALA_BENCH=ON \
    -DMANCALA_DEVICE=OFF
quietly cmake --build build-count-mips -j "$jobs" --target search_count
quietly cmake -S . -B build-count-x86 -DCMAKE_BUILD_TYPE=Release -DMANCALA_CORE_ONLY=ON \
    -DMANCALA_TESTS=OFF -DMANCALA_BENCH=ON
quietly cmake --build build-count-x86 -j "$jobs" --target search_count
mips_program=$PWD/build-count-mips/bench/search_count
x86_program=$PWD/build-count-x86/bench/search_count

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "nodes instructions" of one search: CPU (mips or x86), position, level, engine.
count_one() {
    local cpu=$1 position=$2 level=$3 engine=${4:-pruned} out report
    out=$(mktemp -p "$work")
    if [ "$cpu" = mips ]; then
        # -L lets the emulator find the C library should the program be linked dynamically.
        report=$(qemu-mipsel -L "$sysroot" -plugin "$plugin,out=$out" \
            "$mips_program" "$position" "$level" "$engine")
        echo "${report##* } $(cat "$out")"
    else
        report=$(valgrind --tool=callgrind --callgrind-out-file="$out" \
            "$x86_program" "$position" "$level" "$engine" 2>/dev/null)
        echo "${report##* } $(awk '/^(summary|totals):/ { print $2; exit }' "$out")"
    fi
}

if [ "${1:-}" = --move ]; then
    position=${2:?a position, by index or name}
    level=${3:-10}
    mhz=${4:-200}
    engine=${5:-pruned}
    read -r nodes total < <(count_one mips "$position" "$level" "$engine")
    read -r _ startup < <(count_one mips "$position" 1 "$engine")
    awk -v p="$position" -v l="$level" -v n="$nodes" -v i="$((total - startup))" -v f="$mhz" \
        -v e="$engine" \
        'BEGIN { printf "%s level %d, %s: %.0f nodes, %.0f MIPS32 instructions (%.1f per node), " \
                 "%.3f s at %d MHz\n", p, l, e, n, i, i / n, i / (f * 1e6), f }'
    exit 0
fi

if [ "${1:-}" = --level-ten ]; then
    count=${2:-3000}
    "$x86_program" >"$work/positions"
    "$x86_program" --slowest "$count" 10 | cut -d' ' -f1 >"$work/slowest"
    export -f count_one
    export work plugin sysroot mips_program x86_program
    # One move at level 10, less the start-up (the same program at level 1).
    { cut -d' ' -f1 "$work/positions"; cat "$work/slowest"; } | while read -r index; do
        for engine in exhaustive pruned; do
            echo "$index $engine"
        done
    done | xargs -P "$jobs" -L 1 bash -c \
        'read -r n t < <(count_one mips "$0" 10 "$1"); read -r _ s < <(count_one mips "$0" 1 "$1")
         echo "$0 $1 $n $((t - s))"' >"$work/counts"
    awk -v count="$count" '
        FILENAME ~ /slowest$/ { slowest[++ns] = $1; next }
        FNR == NR { name[$1] = $2; rules[$1] = $3; order[++n] = $1; next }
        { nodes[$1, $2] = $3; insns[$1, $2] = $4 }
        function row(label, i) {
            printf "%-36s %10.0f %8.2f s %8.0f %6.3f s\n", label, nodes[i, "exhaustive"],
                   insns[i, "exhaustive"] / 2e8, nodes[i, "pruned"], insns[i, "pruned"] / 2e8
        }
        END {
            printf "one level-10 move, MIPS32 instructions at 200 MHz, start-up taken off\n"
            printf "%-36s %10s %10s %8s %8s\n", "position", "exhaustive", "", "pruned", ""
            for (k = 1; k <= n; ++k) {
                i = order[k]
                row(name[i], i)
                set = (name[i] ~ /^held_out/ ? "held-out " : "bench ") rules[i]
                if (!(set in worst) || insns[i, "pruned"] > insns[worst[set], "pruned"])
                    worst[set] = i
                if (!(set in worst_x) || insns[i, "exhaustive"] > insns[worst_x[set], "exhaustive"])
                    worst_x[set] = i
            }
            printf "\nslowest of each set and rule set (exhaustive; pruned)\n"
            for (set in worst) {
                printf "%-18s %-36s %8.2f s; %-36s %6.3f s\n", set, name[worst_x[set]],
                       insns[worst_x[set], "exhaustive"] / 2e8, name[worst[set]],
                       insns[worst[set], "pruned"] / 2e8
            }
            printf "\nslowest of %d reached positions for the pruned search, Awari then Mancala\n", count
            for (k = 1; k <= ns; ++k) {
                i = slowest[k]
                row(i, i)
                printf "%s: %.1f M MIPS32 instructions (pruned), %.1f per node\n", i,
                       insns[i, "pruned"] / 1e6, insns[i, "pruned"] / nodes[i, "pruned"]
            }
        }' "$work/positions" "$work/slowest" "$work/counts"
    exit 0
fi

high=${1:-8}
low=${2:-1}
engine=${3:-exhaustive}
"$x86_program" >"$work/positions"
export -f count_one
export work plugin sysroot mips_program x86_program
while read -r index _; do
    for cpu in mips x86; do
        for level in "$low" "$high"; do
            echo "$cpu $index $level $engine"
        done
    done
done <"$work/positions" |
    xargs -P "$jobs" -L 1 bash -c 'echo "$0 $1 $2 $(count_one "$0" "$1" "$2" "$3")"' >"$work/counts"

# counts: cpu index level nodes instructions; positions: index name rules side pits...
awk -v high="$high" -v low="$low" -v engine="$engine" '
    FNR == NR { name[$1] = $2; rules[$1] = $3; order[++n] = $1; next }
    { nodes[$1, $2, $3] = $4; insns[$1, $2, $3] = $5 }
    END {
        printf "instructions per node of the %s search, level %d minus level %d\n", engine, high, low
        printf "%-36s %10s %8s %8s\n", "position", "nodes", "MIPS32", "x86-64"
        for (k = 1; k <= n; ++k) {
            i = order[k]
            set = name[i] ~ /^held_out/ ? "held-out" : "bench"
            row = set " " rules[i]
            dn = nodes["mips", i, high] - nodes["mips", i, low]
            if (dn != nodes["x86", i, high] - nodes["x86", i, low])
                printf "%s: node counts differ between the CPUs\n", name[i] > "/dev/stderr"
            if (dn <= 0)
                continue
            dm = insns["mips", i, high] - insns["mips", i, low]
            dx = insns["x86", i, high] - insns["x86", i, low]
            printf "%-36s %10.0f %8.1f %8.1f\n", name[i], dn, dm / dn, dx / dn
            if (!(row in rn))
                rows[++nrows] = row
            rn[row] += dn; rm[row] += dm; rx[row] += dx
        }
        printf "\n%-36s %10s %8s %8s\n", "set and rules (all nodes pooled)", "nodes", "MIPS32",
               "x86-64"
        for (r = 1; r <= nrows; ++r) {
            row = rows[r]
            printf "%-36s %10.0f %8.1f %8.1f\n", row, rn[row], rm[row] / rn[row], rx[row] / rn[row]
        }
    }' "$work/positions" "$work/counts"
