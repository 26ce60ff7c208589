// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

// Float RGBA image with straight alpha, plus PNG input and output.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

constexpr rgba rgb8(int r, int g, int b, float a = 1.0f) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, a};
}

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

inline rgba mix(const rgba &a, const rgba &b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

inline rgba scaled(const rgba &c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

inline rgba with_alpha(const rgba &c, float a) {
    return {c.r, c.g, c.b, a};
}

inline float smoothstep(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

inline float luminance(const rgba &c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

class canvas {
  public:
    canvas() = default;
    canvas(int width, int height, rgba fill = {})
        : w_(width), h_(height), px_(width * height, fill) {}

    int width() const { return w_; }
    int height() const { return h_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

    rgba &at(int x, int y) { return px_[static_cast<size_t>(y * w_ + x)]; }
    const rgba &at(int x, int y) const { return px_[static_cast<size_t>(y * w_ + x)]; }

    // Source-over compositing; `cover` scales the source alpha (antialiased edges).
    void blend(int x, int y, const rgba &src, float cover = 1.0f);
    // Paints another canvas on top with its top-left corner at (x, y).
    void draw(const canvas &src, int x, int y, float opacity = 1.0f);

  private:
    int w_ = 0;
    int h_ = 0;
    std::vector<rgba> px_;
};

rgba over(const rgba &dst, const rgba &src);

// Averages factor x factor blocks, as the last step of supersampled drawing.
canvas downsample(const canvas &src, int factor);

// Ordered dither onto values that RGB565 holds exactly, so the handheld shows
// dither instead of bands in the dark gradients whichever way it converts.
void dither_to_rgb565(canvas &img);

enum class png_format { rgb, rgba };

bool write_png(const std::string &path, const canvas &img, png_format format);
bool read_png(const std::string &path, canvas &img);

} // namespace art
