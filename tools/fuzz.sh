#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each of them, side by side,
# for the given number of seconds (default 60) on the committed seed corpus.
# Usage: tools/fuzz.sh [seconds] [target ...]
#   targets: config_file help_text rules_search pictures help_viewer key_stream
# The last three draw on SDL's dummy display.
# New inputs go to build-fuzz/corpus/<target>; a crash is saved as build-fuzz/crash-<target>-*.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(config_file help_text rules_search pictures help_viewer key_stream)

ensure_packages cmake make clang libclang-rt-14-dev $BUILD_PACKAGES

jobs=$(nproc 2>/dev/null || echo 2)
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMANCALA_CORE_ONLY=OFF \
    -DMANCALA_FUZZ=ON -DMANCALA_TESTS=OFF -DMANCALA_BENCH=OFF >/dev/null
# Only the targets: the game itself is not linked with the sanitizers' run-time here.
cmake --build build-fuzz -j "$jobs" --target "${targets[@]/%/_fuzz}"

pids=()
for target in "${targets[@]}"; do
    # The targets work in a folder of their own, so every path given to them is absolute.
    corpus=$PWD/build-fuzz/corpus/$target
    mkdir -p "$corpus"
    log=build-fuzz/$target.log
    echo "fuzzing $target for ${seconds}s (log: $log)"
    # Every key of these redraws a screen: long inputs only repeat what short ones do.
    case $target in
    help_viewer | key_stream) max_len=1024 ;;
    *) max_len=4096 ;;
    esac
    build-fuzz/tests/fuzz/${target}_fuzz -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -max_len=$max_len -artifact_prefix="$PWD/build-fuzz/crash-$target-" "$corpus" "$PWD/tests/fuzz/corpus/$target" \
        >"$log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        echo "${targets[$i]}: $(grep -E '^Done|#[0-9]+.*DONE' "build-fuzz/${targets[$i]}.log" | tail -1)"
    else
        echo "${targets[$i]}: FAILED, see build-fuzz/${targets[$i]}.log" >&2
        tail -30 "build-fuzz/${targets[$i]}.log" >&2
        status=1
    fi
done
exit $status
