// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

// One search per run, for counting its instructions from outside (qemu's plugin on the device's
// CPU, callgrind on this one). Needs nothing but the game logic, so it builds in cross builds.
//
//   search_count                          lists the positions: index, name, rules, side, pits
//   search_count POSITION LEVEL [ENGINE]  searches one of them (index or name) once and prints
//                                         "name level column nodes"; ENGINE is pruned (the
//                                         game's search, the default) or exhaustive
//   search_count --slowest COUNT LEVEL    searches COUNT positions reached in games (named
//                                         reachable_N, which POSITION also takes) with the pruned
//                                         search and prints the one of the most nodes of each
//                                         rule set as "name nodes rules side pits"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ai/cpu_turn.h"
#include "ai/reference/exhaustive_search.h"
#include "ai/search_board.h"
#include "ai/reference/search_signature.h"
#include "game/rule_sets.h"
#include "held_out_positions.h"

namespace {

std::vector<bench_position> all_positions() {
    std::vector<bench_position> positions(BENCH_POSITIONS.begin(), BENCH_POSITIONS.end());
    for (const bench_position &p : make_held_out_positions())
        positions.push_back(p);
    return positions;
}

// The column and the nodes of one search of position to level.
struct search_result {
    int column;
    uint64_t nodes;
};

search_result search_once(const bench_position &position, int32_t level, bool pruned) {
    load_bench_position(position, level);
    const size_t before = search_node_count;
    int column = -1;
    if (pruned) {
        column = choose_cpu_move();
    } else if (prepare_search()) {
        const move_handle chosen = search_board_best_move(position.rules, position.side, level);
        column = chosen != nullptr ? column_of_move(position.side, chosen) : -1;
    }
    return {column, search_node_count - before};
}

// The position of the most nodes of each rule set, a line each.
int print_slowest(int count, int32_t level) {
    const std::vector<bench_position> positions = make_reachable_positions(count);
    for (const int32_t rules : ALL_RULES) {
        const bench_position *slowest = nullptr;
        uint64_t most = 0;
        for (const bench_position &p : positions) {
            if (p.rules != rules)
                continue;
            const uint64_t nodes = search_once(p, level, true).nodes;
            if (slowest == nullptr || nodes > most) {
                slowest = &p;
                most = nodes;
            }
        }
        if (slowest == nullptr)
            return 1;
        std::printf("%s %llu %s %s", slowest->name, static_cast<unsigned long long>(most),
                    rules_label(rules), slowest->side == SOUTH ? "south" : "north");
        for (const int32_t pit : slowest->pits)
            std::printf(" %d", pit);
        std::printf("\n");
    }
    return 0;
}

void list_positions(const std::vector<bench_position> &positions) {
    for (size_t i = 0; i < positions.size(); ++i) {
        const bench_position &p = positions[i];
        std::printf("%zu %s %s %s", i, p.name, rules_label(p.rules),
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
    static std::vector<bench_position> reachable;
    const char *const prefix = "reachable_";
    if (std::strncmp(wanted, prefix, std::strlen(prefix)) == 0) {
        const unsigned long n = std::strtoul(wanted + std::strlen(prefix), nullptr, 10);
        reachable = make_reachable_positions(static_cast<int>(n + 1));
        if (n < reachable.size())
            return &reachable[n];
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 4 && std::strcmp(argv[1], "--slowest") == 0)
        return print_slowest(std::atoi(argv[2]), std::atoi(argv[3]));
    const std::vector<bench_position> positions = all_positions();
    if (argc == 1) {
        list_positions(positions);
        return 0;
    }
    const bench_position *position =
        argc == 3 || argc == 4 ? find_position(positions, argv[1]) : nullptr;
    const bool pruned = argc < 4 || std::strcmp(argv[3], "pruned") == 0;
    if (position == nullptr || (!pruned && std::strcmp(argv[3], "exhaustive") != 0)) {
        std::fprintf(stderr, "usage: search_count [POSITION LEVEL [pruned|exhaustive]]\n"
                             "       search_count --slowest COUNT LEVEL\n");
        return 2;
    }
    const int32_t level = std::atoi(argv[2]);
    const search_result result = search_once(*position, level, pruned);
    std::printf("%s %d %d %llu\n", position->name, level, result.column,
                static_cast<unsigned long long>(result.nodes));
    return 0;
}
