// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

// The pictures the game loads, and the materials they are built from.
#pragma once

#include "canvas.hpp"
#include "font.hpp"

#include <cstdint>
#include <functional>

namespace art {

constexpr int screen_w = 320;
constexpr int screen_h = 240;
constexpr int cell = 50;
constexpr int max_pebble_picture = 10;

// Where the board view draws its own pieces on top of board.png.
constexpr int frame_left = 10;
constexpr int frame_top = 55;
constexpr int frame_right = 310;
constexpr int frame_bottom = 156;
constexpr int north_row_y = 56;
constexpr int south_row_y = 106;
constexpr int arrow_size = 12;
constexpr int cell_x(int column) {
    return frame_left + cell * column;
}
constexpr int arrow_x(int column) {
    return cell * column + 19;
}

struct fonts {
    bdf_font small; // 6x10, the game's own text face
    bdf_font title; // 12x24 with serifs, scaled up for headings
};

// ---- materials -------------------------------------------------------------

// Signed distance: negative inside. Pixel centres sit at +0.5.
using shape_fn = std::function<float(float, float)>;
using paint_fn = std::function<rgba(float, float)>;

float rounded_rect_sdf(float x, float y, float left, float top, float right, float bottom,
                       float radius);
float capsule_sdf(float x, float y, float ax, float ay, float bx, float by, float radius);

rgba table_wood(float x, float y); // dark ebony surface everything stands on
rgba board_wood(float x, float y); // warm honey-coloured board
rgba pit_wood(float x, float y);   // darker, carved-out wood inside the pits

// A carved bowl; `bowl_radius` is the largest inside distance of the shape.
void draw_hollow(canvas &dst, const shape_fn &shape, float bowl_radius, float depth,
                 const paint_fn &paint);

struct pebble {
    float x = 0;
    float y = 0;
    float radius = 5;
    float stretch = 1; // ellipse ratio, long axis over short
    float angle = 0;   // radians
    rgba colour;
    std::uint32_t seed = 0;
};

// Pebbles in a tidy pattern for `count` (1..10) around (cx, cy), `scale` 1 = pit size.
std::vector<pebble> pebble_pattern(int count, float cx, float cy, float scale, std::uint32_t seed);
void draw_pebbles(canvas &dst, const std::vector<pebble> &pebbles);

// ---- pictures --------------------------------------------------------------

canvas make_pit();
canvas make_pebble_picture(int count);
canvas make_arrow(bool down);
canvas make_board(const canvas &pit);
canvas make_splash(const fonts &f);
canvas make_menu_backdrop();
canvas make_help_backdrop();

} // namespace art
