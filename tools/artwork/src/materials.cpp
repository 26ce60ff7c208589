// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "art.hpp"
#include "noise.hpp"

#include <array>
#include <cmath>

namespace art {

namespace {

struct vec3 {
    float x, y, z;
};

// There is no check for zero length, which would give NaN, so callers must pass a nonzero vector.
// The ones here have a nonzero z or, at a pebble's rim, nonzero x and y.
vec3 normalize(vec3 v) {
    const float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / n, v.y / n, v.z / n};
}

float dot(vec3 a, vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// One lamp, up and to the left, for every picture (screen y grows downwards).
const vec3 light = normalize({-0.5f, -0.65f, 0.62f});
// Direction halfway between the lamp and a viewer looking straight down. Adding 1 to z bisects the
// two because light already has unit length, so light must be defined before this.
const vec3 half_vector = normalize({light.x, light.y, light.z + 1.0f});

constexpr float pi = 3.14159265f;

// Wood: growth rings bent by noise, plus fine fibres running along x.
rgba wood(float x, float y, std::uint32_t seed, const rgba &light_tone, const rgba &dark_tone,
          float ring_scale) {
    // Both noise fields change more slowly along x than along y, which stretches the bends out
    // along the grain.
    const float warp = fbm(x * 0.010f, y * 0.045f, seed, 4);
    const float slow = fbm(x * 0.003f, y * 0.012f, seed + 7u, 3);
    // t counts rings and its fraction is the position inside one. At ring_scale 1 the y term alone
    // gives a ring about every 1 / 0.085 = 11.8 units; the noise shifts them locally.
    const float t = (y * 0.085f + warp * 3.2f + slow * 1.5f) * ring_scale;
    const float f = t - std::floor(t);
    // Darkest at the start of a ring, gone by 0.32, then rising to 0.35 just before the next. The
    // jump from 0.35 to 1 at the wrap draws the sharp ring line.
    const float ring = 1.0f - smoothstep(0.0f, 0.32f, f) + 0.35f * smoothstep(0.75f, 1.0f, f);
    const float fibre = value_noise(x * 0.22f, y * 1.9f, seed + 3u);
    const float blotch = fbm(x * 0.02f, y * 0.07f, seed + 11u, 3);
    // The weights can add up to 0.42 + 0.30 + 0.40 - 0.08 = 1.04, so the clamp keeps mix between
    // the two tones.
    const float tone = clamp01(0.42f * ring + 0.30f * fibre + 0.40f * blotch - 0.08f);
    return mix(light_tone, dark_tone, tone);
}

rgba mul(const rgba &c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

rgba add(const rgba &c, float k) {
    return {c.r + k, c.g + k, c.b + k, c.a};
}

rgba clamped(const rgba &c) {
    return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)};
}

} // namespace

float rounded_rect_sdf(float x, float y, float left, float top, float right, float bottom,
                       float radius) {
    const float cx = (left + right) * 0.5f;
    const float cy = (top + bottom) * 0.5f;
    const float hx = (right - left) * 0.5f - radius;
    const float hy = (bottom - top) * 0.5f - radius;
    const float qx = std::fabs(x - cx) - hx;
    const float qy = std::fabs(y - cy) - hy;
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance to the nearest point of the segment a-b, less the radius, so negative means inside.
// When both ends coincide, t stays 0 and the shape becomes a circle instead of dividing by zero.
float capsule_sdf(float x, float y, float ax, float ay, float bx, float by, float radius) {
    const float px = x - ax;
    const float py = y - ay;
    const float dx = bx - ax;
    const float dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    const float t = len2 > 0.0f ? clamp01((px * dx + py * dy) / len2) : 0.0f;
    const float ex = px - dx * t;
    const float ey = py - dy * t;
    return std::sqrt(ex * ex + ey * ey) - radius;
}

// The three woods differ in seed, tone and sampling scale. Ignoring the noise, rings lie about 18
// pixels apart here, 12 in board_wood and 7.5 in pit_wood. Coordinates are those of the canvas
// being painted, so the grain runs on unbroken across a shape.
rgba table_wood(float x, float y) {
    return wood(x * 0.8f, y * 0.8f + 900.0f, 0x7ab1e5u, rgb8(40, 27, 19), rgb8(15, 10, 8), 0.8f);
}

rgba board_wood(float x, float y) {
    return wood(x, y, 0xb0a2d5u, rgb8(196, 130, 70), rgb8(120, 66, 32), 1.0f);
}

rgba pit_wood(float x, float y) {
    return wood(x * 1.3f + 40.0f, y * 1.3f, 0x9172u, rgb8(134, 80, 44), rgb8(82, 44, 22), 1.2f);
}

// Carves a bowl into dst. The shape must return a signed distance, negative inside, and
// bowl_radius should equal its greatest inward distance so that the floor levels out in the
// middle. Both bowl_radius and depth are divisors and must not be zero.
void draw_hollow(canvas &dst, const shape_fn &shape, float bowl_radius, float depth,
                 const paint_fn &paint) {
    constexpr float ambient = 0.42f;
    for (int py = 0; py < dst.height(); ++py) {
        for (int px = 0; px < dst.width(); ++px) {
            const float x = static_cast<float>(px) + 0.5f;
            const float y = static_cast<float>(py) + 0.5f;
            const float d = shape(x, y);
            if (d > 1.0f)
                continue;
            const float gx = shape(x + 0.5f, y) - shape(x - 0.5f, y);
            const float gy = shape(x, y + 0.5f) - shape(x, y - 0.5f);
            // At the middle of a round bowl the opposite samples cancel and the gradient vanishes;
            // the floor of 1e-4 prevents a division by zero there.
            const float glen = std::max(std::sqrt(gx * gx + gy * gy), 1e-4f);
            // Paraboloid bowl: steep near the rim, flat at the bottom.
            const float r = std::clamp(bowl_radius + d, 0.0f, bowl_radius);
            // r is 0 at the middle and bowl_radius at the rim. With radius 22.5 and depth 9 the
            // rim slope is 2 * 9 / 22.5 = 0.8, and z below runs from 0 at the rim to 9 at the
            // middle.
            const float slope = 2.0f * depth * r / (bowl_radius * bowl_radius);
            const vec3 n = normalize({-slope * gx / glen, -slope * gy / glen, 1.0f});
            const float z = depth * (1.0f - r * r / (bowl_radius * bowl_radius));
            // The rim nearer the lamp shades the far side of the floor.
            const float qx = x + light.x / light.z * z;
            const float qy = y + light.y / light.z * z;
            // (qx, qy) is where a ray from the floor towards the lamp reaches the surface. If that
            // point lies outside the shape, the rim blocks the ray and the floor is in shadow.
            const float shadow = smoothstep(-2.0f, 1.5f, shape(qx, qy));
            // Dividing by light.z gives a flat floor a diffuse value of exactly 1, so it keeps its
            // painted tone before the depth darkening. In full shadow lit drops to 0.42 + 0.58 *
            // 0.3 = 0.594.
            const float diffuse = std::max(0.0f, dot(n, light)) / light.z;
            float lit = ambient + (1.0f - ambient) * diffuse * (1.0f - 0.7f * shadow);
            lit *= 1.0f - 0.18f * (z / depth);
            // Rounded lip: bright where it turns towards the lamp, dark on the near side.
            const float facing = -(gx * light.x + gy * light.y) / glen /
                                 std::sqrt(light.x * light.x + light.y * light.y);
            const float lip = smoothstep(-2.4f, -0.6f, d);
            lit *= 1.0f + lip * (facing > 0.0f ? 0.45f * facing : 0.55f * facing);
            lit *= 1.0f - 0.3f * smoothstep(-0.9f, 0.3f, d);
            rgba c = clamped(mul(paint(x, y), lit));
            c.a = 1.0f;
            // Coverage goes from 1 at half a pixel inside the outline to 0 at half a pixel
            // outside, which smooths the edge.
            dst.blend(px, py, c, clamp01(0.5f - d));
        }
    }
}

// ---- pebbles ----------------------------------------------------------------

namespace {

// Stone colours: granite, cream, sandstone, rust, slate, quartz, ochre, basalt.
constexpr std::array<rgba, 8> stone_tones = {
    rgb8(158, 156, 150), rgb8(222, 210, 184), rgb8(204, 166, 116), rgb8(178, 110, 78),
    rgb8(128, 140, 152), rgb8(234, 230, 222), rgb8(198, 160, 92),  rgb8(112, 110, 108),
};

struct point {
    float x, y;
};

// Offsets from the pile's centre, in pixels at scale 1. Any count outside 1 to 9 takes the default
// branch and gives ten pebbles, zero included, so callers must leave out empty piles themselves.
std::vector<point> layout(int count) {
    constexpr float s = 10.8f;          // pebble spacing
    constexpr float h = s * 0.8660254f; // row height in a hex packing
    switch (count) {
    case 1:
        return {{0, 0}};
    case 2:
        return {{-6.5f, -6.5f}, {6.5f, 6.5f}};
    case 3:
        return {{-8.5f, -8.5f}, {0, 0}, {8.5f, 8.5f}};
    case 4:
        return {{-6, -6}, {6, -6}, {-6, 6}, {6, 6}};
    case 5:
        return {{-8.5f, -8.5f}, {8.5f, -8.5f}, {0, 0}, {-8.5f, 8.5f}, {8.5f, 8.5f}};
    case 6:
        return {{-6, -s}, {6, -s}, {-6, 0}, {6, 0}, {-6, s}, {6, s}};
    case 7: {
        std::vector<point> p{{0, 0}};
        // Six pebbles at 60 degree steps and distance s are also s apart from each other, so the
        // ring closes evenly around the middle one.
        for (int i = 0; i < 6; ++i) {
            const float a = pi / 3.0f * static_cast<float>(i);
            p.push_back({s * std::cos(a), s * std::sin(a)});
        }
        return p;
    }
    // Eight is the same 3 by 3 grid with its middle left empty.
    case 8:
    case 9: {
        std::vector<point> p;
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i)
                if (count == 9 || i != 0 || j != 0)
                    p.push_back({s * static_cast<float>(i), s * static_cast<float>(j)});
        return p;
    }
    default: {
        // 3-4-3 in hex rows.
        std::vector<point> p;
        for (int i = -1; i <= 1; ++i)
            p.push_back({s * static_cast<float>(i), -h});
        // Centres at -16.2, -5.4, 5.4 and 16.2 fall between the -10.8, 0 and 10.8 of the rows
        // above and below.
        for (int i = 0; i < 4; ++i)
            p.push_back({s * (static_cast<float>(i) - 1.5f), 0});
        for (int i = -1; i <= 1; ++i)
            p.push_back({s * static_cast<float>(i), h});
        return p;
    }
    }
}

struct pebble_geometry {
    float dist; // signed distance to the outline, pixels
    float rho;  // 0 at the centre, 1 on the outline
    float u, v; // position in the pebble's own frame
};

// Turns the point into the pebble's own frame and compares its distance from the centre with the
// outline's radius in that direction. The result is measured along the ray from the centre, which
// is close to the true distance because pebbles are nearly round.
pebble_geometry measure(const pebble &p, float x, float y) {
    const float dx = x - p.x;
    const float dy = y - p.y;
    const float ca = std::cos(p.angle);
    const float sa = std::sin(p.angle);
    const float u = dx * ca + dy * sa;
    const float v = -dx * sa + dy * ca;
    const float theta = std::atan2(v, u);
    // The axes multiply to radius squared, so stretching a pebble keeps its area.
    const float a = p.radius * p.stretch;
    const float b = p.radius / p.stretch;
    const float ct = std::cos(theta) / a;
    const float st = std::sin(theta) / b;
    // The phases depend on the seed alone, so the enlarged shadow copy in draw_pebbles gets the
    // same lumps as its stone.
    const float ph1 = hash_unit(p.seed, 1, 77) * 2.0f * pi;
    const float ph2 = hash_unit(p.seed, 2, 77) * 2.0f * pi;
    const float wobble =
        1.0f + 0.045f * std::sin(2.0f * theta + ph1) + 0.03f * std::sin(3.0f * theta + ph2);
    // Polar radius of an ellipse, scaled by the wobble. It is above zero for a positive radius, so
    // len / edge is defined even at the centre, where it gives 0.
    const float edge = wobble / std::sqrt(ct * ct + st * st);
    const float len = std::sqrt(dx * dx + dy * dy);
    return {len - edge, len / edge, u, v};
}

} // namespace

// Every variation is hashed from the pebble's index, a channel number and the seed, so equal
// arguments give equal piles. Reusing a channel number would tie two properties together.
std::vector<pebble> pebble_pattern(int count, float cx, float cy, float scale, std::uint32_t seed) {
    std::vector<pebble> out;
    const auto spots = layout(count);
    // Tones are dealt from a shuffled deck so neighbours rarely match.
    std::array<int, stone_tones.size()> deck{};
    for (size_t i = 0; i < deck.size(); ++i)
        deck[i] = static_cast<int>(i);
    // Fisher-Yates shuffle: the remainder picks a slot from 0 to i, so each tone stays in the deck
    // exactly once.
    for (size_t i = deck.size() - 1; i > 0; --i)
        std::swap(deck[i], deck[hash3(static_cast<std::uint32_t>(i), 5, seed) % (i + 1)]);
    for (size_t i = 0; i < spots.size(); ++i) {
        const auto k = static_cast<std::uint32_t>(i);
        pebble p;
        p.seed = hash3(k, 9, seed);
        const float jx = (hash_unit(k, 1, seed) - 0.5f) * 1.0f;
        const float jy = (hash_unit(k, 2, seed) - 0.5f) * 1.0f;
        p.x = cx + (spots[i].x + jx) * scale;
        p.y = cy + (spots[i].y + jy) * scale;
        p.radius = (5.05f + (hash_unit(k, 3, seed) - 0.5f) * 0.5f) * scale;
        p.stretch = 1.0f + hash_unit(k, 4, seed) * 0.13f;
        p.angle = hash_unit(k, 6, seed) * pi;
        // The deck has eight tones, so in a pile of ten the last two pebbles repeat the tones of
        // the first two.
        const rgba base = stone_tones[static_cast<size_t>(deck[i % deck.size()])];
        // Small per-stone drift in tone keeps repeated colours from looking cloned.
        const float drift = (hash_unit(k, 7, seed) - 0.5f) * 0.08f;
        p.colour = clamped(add(base, drift));
        out.push_back(p);
    }
    return out;
}

// Stones are painted in list order, so where two overlap the later one lies on top.
void draw_pebbles(canvas &dst, const std::vector<pebble> &pebbles) {
    // Shadows first and merged, so they never darken a neighbouring stone twice.
    canvas shade(dst.width(), dst.height());
    for (const pebble &p : pebbles) {
        pebble s = p;
        s.x += 1.3f * p.radius / 5.0f;
        s.y += 1.7f * p.radius / 5.0f;
        s.radius *= 1.08f;
        const float soft = 1.6f * p.radius / 5.0f;
        for (int py = 0; py < dst.height(); ++py) {
            for (int px = 0; px < dst.width(); ++px) {
                const float d =
                    measure(s, static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f).dist;
                if (d > soft * 2.0f)
                    continue;
                const float a = 0.62f * (1.0f - smoothstep(-soft, soft * 1.4f, d));
                // Taking the maximum instead of adding is what merges overlapping shadows: two at
                // 0.5 stay at 0.5.
                rgba &c = shade.at(px, py);
                c.a = std::max(c.a, a);
            }
        }
    }
    dst.draw(shade, 0, 0);

    for (const pebble &p : pebbles) {
        // The widest outline reaches about 1.13 * 1.075 = 1.21 radii, so a box of 1.4 radii plus a
        // small margin contains the whole stone.
        const int x0 = static_cast<int>(p.x - p.radius * 1.4f) - 1;
        const int x1 = static_cast<int>(p.x + p.radius * 1.4f) + 2;
        const int y0 = static_cast<int>(p.y - p.radius * 1.4f) - 1;
        const int y1 = static_cast<int>(p.y + p.radius * 1.4f) + 2;
        for (int py = y0; py <= y1; ++py) {
            for (int px = x0; px <= x1; ++px) {
                const pebble_geometry g =
                    measure(p, static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f);
                const float cover = clamp01(0.5f - g.dist);
                if (cover <= 0.0f)
                    continue;
                // Half-covered edge pixels can have rho slightly above 1, which would put a
                // negative number under the square root below.
                const float rho = std::min(g.rho, 1.0f);
                const float fx = (static_cast<float>(px) + 0.5f - p.x) / p.radius;
                const float fy = (static_cast<float>(py) + 0.5f - p.y) / p.radius;
                // A flattened dome: river stones are wider than they are tall.
                const vec3 n =
                    normalize({fx * 0.9f, fy * 0.9f, 1.25f * std::sqrt(1.0f - rho * rho)});
                const float diffuse = std::max(0.0f, dot(n, light));
                const float shine = std::pow(std::max(0.0f, dot(n, half_vector)), 28.0f);
                // Grain and flecks are sampled in the pebble's own frame, so they turn with the
                // stone.
                const float grain = fbm(g.u * 0.45f + 10.0f, g.v * 0.45f, p.seed, 3);
                // The offset of 64 keeps the values positive, since converting a negative float to
                // unsigned is undefined. It holds while u and v stay above -32 pixels.
                const float fleck =
                    hash_unit(static_cast<std::uint32_t>(g.u * 2.0f + 64.0f),
                              static_cast<std::uint32_t>(g.v * 2.0f + 64.0f), p.seed);
                rgba albedo = mul(p.colour, 0.86f + 0.28f * grain);
                if (fleck > 0.96f)
                    albedo = mul(albedo, 0.8f);
                else if (fleck < 0.03f)
                    albedo = add(albedo, 0.06f);
                float lit = 0.30f + 0.95f * diffuse;
                // Edge darkening mostly away from the lamp, so stacked layers do not stripe.
                const float away = clamp01(0.5f + 0.6f * (fx * 0.63f + fy * 0.78f));
                // The rim loses 12% of its light on the lamp side and up to 50% on the far side.
                lit *= 1.0f - (0.12f + 0.38f * away) * smoothstep(0.78f, 1.0f, rho);
                rgba c = clamped(add(mul(albedo, lit), 0.38f * shine));
                c.a = 1.0f;
                dst.blend(px, py, c, cover);
            }
        }
    }
}

} // namespace art
