// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

// Seeded value noise; everything derives from integer hashes so output is reproducible.
#pragma once

#include <cmath>
#include <cstdint>

namespace art {

// Unsigned overflow wraps by definition, so the result is the same on every platform. Changing any
// constant here changes the pictures drawn from it.
constexpr std::uint32_t hash3(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Uniform in [0, 1).
constexpr float hash_unit(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // The shift leaves 24 bits, which a float holds exactly, so the quotient cannot round up to 1.
    return static_cast<float>(hash3(x, y, seed) >> 8) / 16777216.0f;
}

inline float value_noise(float x, float y, std::uint32_t seed) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // Going through a signed integer keeps negative coordinates defined. Cell -1 becomes the
    // largest unsigned value, and ix + 1 then wraps to 0, its proper neighbour.
    const auto ix = static_cast<std::uint32_t>(static_cast<std::int32_t>(fx));
    const auto iy = static_cast<std::uint32_t>(static_cast<std::int32_t>(fy));
    const float tx = x - fx;
    const float ty = y - fy;
    // These weights have zero slope at both ends, so no creases show along cell borders.
    const float sx = tx * tx * (3.0f - 2.0f * tx);
    const float sy = ty * ty * (3.0f - 2.0f * ty);
    const float a = hash_unit(ix, iy, seed);
    const float b = hash_unit(ix + 1, iy, seed);
    const float c = hash_unit(ix, iy + 1, seed);
    const float d = hash_unit(ix + 1, iy + 1, seed);
    const float top = a + (b - a) * sx;
    const float bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
}

// Fractal sum in roughly [0, 1].
inline float fbm(float x, float y, std::uint32_t seed, int octaves = 4) {
    float sum = 0.0f;
    float amp = 0.5f;
    float norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * value_noise(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
        norm += amp;
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 5.3f;
        amp *= 0.5f;
    }
    // Dividing by the summed amplitudes, 0.9375 for four octaves, restores the full range; octaves
    // must be at least 1.
    return sum / norm;
}

} // namespace art
