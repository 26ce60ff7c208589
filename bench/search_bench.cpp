// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ai/cpu_turn.h"
#include "ai/search_board.h"
#include "ai/reference/search_signature.h"

namespace {

// Times the computer's move choice over the bench positions at levels 1 to 10, or runs a single
// search when asked. Both paths load a position, then call choose_cpu_move, which takes no
// arguments and so depends on that load. The work done is the growth of the running total
// search_node_count across the call.
constexpr int64_t BENCH_MAX_LEVEL = 10;

void choose_cpu_move_at(benchmark::State &state) {
    const bench_position &position = BENCH_POSITIONS[static_cast<size_t>(state.range(0))];
    const auto level = static_cast<int32_t>(state.range(1));
    uint64_t nodes = 0;
    for (auto _ : state) {
        // Reloaded in every iteration so that each search starts from the same board; the load is
        // timed too.
        load_bench_position(position, level);
        const size_t before = search_node_count;
        benchmark::DoNotOptimize(choose_cpu_move());
        nodes += search_node_count - before;
    }
    state.SetLabel(position.name);
    // The sum over all iterations, divided by elapsed time: 3 iterations of 1000 nodes in 0.5 s
    // give 6000.
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

// Dense ranges include their upper end, hence size() - 1.
BENCHMARK(choose_cpu_move_at)
    ->ArgNames({"position", "level"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, BENCH_POSITIONS.size() - 1, 1),
                   benchmark::CreateDenseRange(1, BENCH_MAX_LEVEL, 1)})
    ->Unit(benchmark::kMillisecond);

// One search of the Awari opening, for counting instructions under callgrind.
int search_once(int32_t level) {
    load_bench_position(BENCH_POSITIONS[0], level);
    const size_t before = search_node_count;
    const int column = choose_cpu_move();
    std::printf("%s level %d: column %d, nodes %llu\n", BENCH_POSITIONS[0].name, level, column,
                static_cast<unsigned long long>(search_node_count - before));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // Returns before the signatures are computed, keeping their cost out of the instruction count.
    if (argc > 1 && std::strcmp(argv[1], "--search-once") == 0)
        return search_once(argc > 2 ? std::atoi(argv[2]) : 8);

    std::printf("Search signature: %llu nodes (exhaustive), %llu nodes (pruned)\n",
                static_cast<unsigned long long>(search_signature()),
                static_cast<unsigned long long>(pruned_search_signature()));
    // Removes the flags it knows from argv, so whatever remains is refused next.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
