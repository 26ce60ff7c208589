// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "field.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace art {

// Blurs scalar grids and converts them to signed distances, splitting both jobs into
// one-dimensional passes over columns and rows. soften feeds each line through box_pass, while
// signed_distance calls squared_distance_to once per side of the shape, and that runs distance_1d
// over columns and then rows. Lines are copied out to a buffer and back, since columns are not
// contiguous in the grid. get clamps coordinates to the nearest border cell.
float grid::get(int x, int y) const {
    return at(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1));
}

namespace {

// Running sums make the cost independent of the radius, and let line be overwritten because its
// old values are no longer read.
void box_pass(std::vector<float> &line, int radius) {
    const int n = static_cast<int>(line.size());
    std::vector<float> prefix(static_cast<size_t>(n + 1), 0.0f);
    for (int i = 0; i < n; ++i)
        prefix[static_cast<size_t>(i + 1)] =
            prefix[static_cast<size_t>(i)] + line[static_cast<size_t>(i)];
    for (int i = 0; i < n; ++i) {
        // The window shrinks at the ends and the divisor with it, so borders do not fade: with
        // radius 2, cell 0 averages 3 cells and an inner cell 5.
        const int lo = std::max(0, i - radius);
        const int hi = std::min(n, i + radius + 1);
        line[static_cast<size_t>(i)] =
            (prefix[static_cast<size_t>(hi)] - prefix[static_cast<size_t>(lo)]) /
            static_cast<float>(hi - lo);
    }
}

// Felzenszwalb & Huttenlocher lower envelope of parabolas, one row or column.
void distance_1d(const std::vector<float> &f, std::vector<float> &d) {
    // Computes d[q] as the minimum over p of (q - p)² + f[p]. v lists the parabolas on the
    // envelope from left to right, and v[k] is lowest between z[k] and z[k + 1]. The line must not
    // be empty.
    const int n = static_cast<int>(f.size());
    std::vector<int> v(static_cast<size_t>(n));
    std::vector<float> z(static_cast<size_t>(n + 1));
    constexpr float inf = std::numeric_limits<float>::infinity();
    int k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    for (int q = 1; q < n; ++q) {
        float s = 0.0f;
        for (;;) {
            const int p = v[static_cast<size_t>(k)];
            // s is where parabolas q and p cross; with equal heights at 0 and 4 it is 16 / 8 = 2,
            // the midpoint.
            s = ((f[static_cast<size_t>(q)] + static_cast<float>(q * q)) -
                 (f[static_cast<size_t>(p)] + static_cast<float>(p * p))) /
                static_cast<float>(2 * q - 2 * p);
            // A crossing at or before z[k] means q hides parabola k entirely, so it is popped and
            // q is tried against the one before.
            if (s > z[static_cast<size_t>(k)] || k == 0)
                break;
            --k;
        }
        if (s <= z[static_cast<size_t>(k)]) {
            v[0] = q;
            z[0] = -inf;
            z[1] = inf;
            k = 0;
            continue;
        }
        ++k;
        v[static_cast<size_t>(k)] = q;
        z[static_cast<size_t>(k)] = s;
        z[static_cast<size_t>(k + 1)] = inf;
    }
    // Envelope ranges are sorted, so k just moves forward as q grows and the readout stays linear.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[static_cast<size_t>(k + 1)] < static_cast<float>(q))
            ++k;
        const int p = v[static_cast<size_t>(k)];
        d[static_cast<size_t>(q)] =
            static_cast<float>((q - p) * (q - p)) + f[static_cast<size_t>(p)];
    }
}

// Squared distance from every cell to the nearest cell where `target` holds.
grid squared_distance_to(const grid &shape, bool target) {
    // Finite on purpose: two infinities would subtract to NaN in the crossing formula. If no cell
    // matches target, results stay near this value, about a million once rooted.
    constexpr float big = 1e12f;
    grid out(shape.w, shape.h);
    for (size_t i = 0; i < shape.v.size(); ++i)
        out.v[i] = ((shape.v[i] >= 0.5f) == target) ? 0.0f : big;
    std::vector<float> f(static_cast<size_t>(std::max(shape.w, shape.h)));
    std::vector<float> d(f.size());
    for (int x = 0; x < shape.w; ++x) {
        f.assign(static_cast<size_t>(shape.h), 0.0f);
        d.resize(static_cast<size_t>(shape.h));
        for (int y = 0; y < shape.h; ++y)
            f[static_cast<size_t>(y)] = out.at(x, y);
        distance_1d(f, d);
        for (int y = 0; y < shape.h; ++y)
            out.at(x, y) = d[static_cast<size_t>(y)];
    }
    // Rows take the vertical squared distances as their heights. A target 3 columns and 4 rows
    // away contributes 16 from the column pass and 9 here, giving 25.
    for (int y = 0; y < shape.h; ++y) {
        f.assign(static_cast<size_t>(shape.w), 0.0f);
        d.resize(static_cast<size_t>(shape.w));
        for (int x = 0; x < shape.w; ++x)
            f[static_cast<size_t>(x)] = out.at(x, y);
        distance_1d(f, d);
        for (int x = 0; x < shape.w; ++x)
            out.at(x, y) = d[static_cast<size_t>(x)];
    }
    return out;
}

} // namespace

void soften(grid &g, int radius) {
    if (radius <= 0)
        return;
    std::vector<float> line;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < g.h; ++y) {
            line.assign(g.v.begin() + y * g.w, g.v.begin() + (y + 1) * g.w);
            box_pass(line, radius);
            std::copy(line.begin(), line.end(), g.v.begin() + y * g.w);
        }
        // The buffer changes from row length to column length, since box_pass takes its count from
        // the size; assign sets it back on the next pass.
        line.resize(static_cast<size_t>(g.h));
        for (int x = 0; x < g.w; ++x) {
            for (int y = 0; y < g.h; ++y)
                line[static_cast<size_t>(y)] = g.at(x, y);
            box_pass(line, radius);
            for (int y = 0; y < g.h; ++y)
                g.at(x, y) = line[static_cast<size_t>(y)];
        }
    }
}

// Each cell measures to the nearest cell on the other side. Two neighbours across an edge are 1
// apart, so they get -0.5 and +0.5.
grid signed_distance(const grid &shape) {
    const grid to_inside = squared_distance_to(shape, true);
    const grid to_outside = squared_distance_to(shape, false);
    grid out(shape.w, shape.h);
    for (size_t i = 0; i < out.v.size(); ++i) {
        // Half a cell puts the zero crossing on the boundary between cells.
        if (shape.v[i] >= 0.5f)
            out.v[i] = 0.5f - std::sqrt(to_outside.v[i]);
        else
            out.v[i] = std::sqrt(to_inside.v[i]) - 0.5f;
    }
    return out;
}

} // namespace art
