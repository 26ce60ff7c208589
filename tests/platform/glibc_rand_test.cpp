// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "platform/glibc_rand.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The project's own generator against the C library's rand, on glibc, where they must agree.
TEST(GlibcRand, OwnGeneratorDrawsTheSequenceOfGlibcRand) {
#ifndef __GLIBC__
    GTEST_SKIP() << "the reference sequence is glibc's rand";
#endif
    constexpr int DRAWS = 1000000;
    for (const unsigned seed : {1u, 0u, 3u, 11u, 2147483647u, 4294967295u}) {
        glibc_random_state state{};
        seed_glibc_random(state, seed);
        std::srand(seed);
        int differ_at = -1;
        for (int i = 0; i < DRAWS && differ_at < 0; ++i)
            if (next_glibc_random(state) != std::rand())
                differ_at = i;
        EXPECT_EQ(differ_at, -1) << "seed " << seed;
    }
}

TEST(GlibcRand, ReseedingStartsTheSequenceAgain) {
    glibc_srand(7);
    const int first = glibc_rand();
    const int second = glibc_rand();
    glibc_srand(7);
    EXPECT_EQ(glibc_rand(), first);
    EXPECT_EQ(glibc_rand(), second);
}

TEST(GlibcRand, FirstLowBitsOfTheUnseededSequence) {
    // glibc's rand from seed 1 begins with these low bits; musl's would give 0 0 1 1 0 0 0 0.
    glibc_random_state state{};
    seed_glibc_random(state, 1);
    const int expected[] = {1, 0, 1, 1, 1, 1, 0, 0};
    for (const int bit : expected)
        EXPECT_EQ(next_glibc_random(state) & 1, bit);
}

} // namespace
