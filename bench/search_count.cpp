// One search per run, for counting its instructions from outside (qemu's plugin on the device's
// CPU, callgrind on this one). Needs nothing but the game logic, so it builds in cross builds.
//
//   search_count                  lists the positions: index, name, rules, side, pits
//   search_count POSITION LEVEL   searches one of them (index or name) once and prints
//                                 "name level column nodes"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ai/cpu_turn.h"
#include "ai/search_board.h"
#include "ai/search_signature.h"
#include "held_out_positions.h"

namespace {

std::vector<bench_position> all_positions() {
    std::vector<bench_position> positions(BENCH_POSITIONS.begin(), BENCH_POSITIONS.end());
    for (const bench_position &p : make_held_out_positions())
        positions.push_back(p);
    return positions;
}

void list_positions(const std::vector<bench_position> &positions) {
    for (size_t i = 0; i < positions.size(); ++i) {
        const bench_position &p = positions[i];
        std::printf("%zu %s %s %s", i, p.name, p.rules == RULES_AWARI ? "awari" : "mancala",
                    p.side == SOUTH ? "south" : "north");
        for (const int32_t pit : p.pits)
            std::printf(" %d", pit);
        std::printf("\n");
    }
}

const bench_position *find_position(const std::vector<bench_position> &positions,
                                    const char *wanted) {
    char *end = nullptr;
    const unsigned long index = std::strtoul(wanted, &end, 10);
    if (end != wanted && *end == '\0')
        return index < positions.size() ? &positions[index] : nullptr;
    for (const bench_position &p : positions)
        if (std::strcmp(p.name, wanted) == 0)
            return &p;
    return nullptr;
}

} // namespace

int main(int argc, char **argv) {
    const std::vector<bench_position> positions = all_positions();
    if (argc == 1) {
        list_positions(positions);
        return 0;
    }
    const bench_position *position = argc == 3 ? find_position(positions, argv[1]) : nullptr;
    if (position == nullptr) {
        std::fprintf(stderr, "usage: search_count [POSITION LEVEL]\n");
        return 2;
    }
    const int32_t level = std::atoi(argv[2]);
    load_bench_position(*position, level);
    const size_t before = search_node_count;
    const int column = choose_cpu_move();
    std::printf("%s %d %d %llu\n", position->name, level, column,
                static_cast<unsigned long long>(search_node_count - before));
    return 0;
}
