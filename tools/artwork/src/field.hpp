// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

// Scalar grids for shaping letters: blur and exact signed distance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace art {

struct grid {
    int w = 0;
    int h = 0;
    std::vector<float> v;

    grid() = default;
    grid(int width, int height, float fill = 0.0f)
        : w(width), h(height), v(static_cast<size_t>(width * height), fill) {}
    float &at(int x, int y) { return v[static_cast<size_t>(y * w + x)]; }
    float at(int x, int y) const { return v[static_cast<size_t>(y * w + x)]; }
    // Clamped lookup so gradients near the border stay defined.
    float get(int x, int y) const;
};

// Three box passes approximate a Gaussian of the given radius.
void soften(grid &g, int radius);

// Signed Euclidean distance in grid cells to the boundary of {v >= 0.5}:
// negative inside, positive outside.
grid signed_distance(const grid &shape);

} // namespace art
