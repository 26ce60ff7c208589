// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

// The computer's tie-breaks draw from the C library's rand, never seeded, so that a game replays
// the same way from start-up. C libraries differ in that generator (musl's is a linear
// congruential one), so these draw glibc's sequence on every C library: rand itself on glibc and
// the libraries derived from its code, the same additive feedback generator everywhere else.
int glibc_rand();
void glibc_srand(unsigned seed);

// glibc's generator of degree 31 (its random's default state), kept by the caller.
struct glibc_random_state {
    std::array<uint32_t, 31> table;
    int front;
    int rear;
};

void seed_glibc_random(glibc_random_state &state, unsigned seed);
int next_glibc_random(glibc_random_state &state);
