// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "platform/glibc_rand.h"

#include <cstdlib>

namespace {

constexpr int DEGREE = 31;
constexpr int SEPARATION = 3;
// glibc throws away this many draws after seeding, so that the table's start is mixed in.
constexpr int DISCARDED_DRAWS = 10 * DEGREE;

} // namespace

void seed_glibc_random(glibc_random_state &state, unsigned seed) {
    if (seed == 0)
        seed = 1;
    state.table[0] = seed;
    int32_t word = static_cast<int32_t>(seed);
    for (int i = 1; i < DEGREE; ++i) {
        // 16807 * word mod (2^31 - 1) without overflow (Schrage's method), signed as in glibc.
        const int32_t hi = word / 127773;
        const int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0)
            word += 2147483647;
        state.table[i] = static_cast<uint32_t>(word);
    }
    state.front = SEPARATION;
    state.rear = 0;
    for (int i = 0; i < DISCARDED_DRAWS; ++i)
        next_glibc_random(state);
}

int next_glibc_random(glibc_random_state &state) {
    const uint32_t value = state.table[state.front] += state.table[state.rear];
    state.front = (state.front + 1) % DEGREE;
    state.rear = (state.rear + 1) % DEGREE;
    return static_cast<int>(value >> 1);
}

#ifdef __GLIBC__

int glibc_rand() {
    return std::rand();
}

void glibc_srand(unsigned seed) {
    std::srand(seed);
}

#else

namespace {

// rand before any srand draws as if seeded with 1.
glibc_random_state &own_state() {
    static glibc_random_state state = [] {
        glibc_random_state seeded{};
        seed_glibc_random(seeded, 1);
        return seeded;
    }();
    return state;
}

} // namespace

int glibc_rand() {
    return next_glibc_random(own_state());
}

void glibc_srand(unsigned seed) {
    seed_glibc_random(own_state(), seed);
}

#endif
