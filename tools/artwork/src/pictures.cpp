// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "art.hpp"
#include "field.hpp"
#include "noise.hpp"

#include <cmath>

namespace art {

namespace {

constexpr float pit_radius = 22.5f;
constexpr float pit_depth = 9.0f;
constexpr float pebble_centre = 24.5f; // half a pixel up-left: stacks drift down-right

struct vec2 {
    float x, y;
};

rgba mul(const rgba &c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Lighting can push channels past 1, so they are clamped here. Alpha is forced to 1 so that the
// coverage passed to blend alone decides how an edge mixes.
rgba opaque(const rgba &c) {
    return {clamp01(c.r), clamp01(c.g), clamp01(c.b), 1.0f};
}

// Darker towards the corners, as if a lamp hangs over the middle of the table.
float vignette(float x, float y, float cx, float cy, float strength) {
    const float dx = (x - cx) / static_cast<float>(screen_w);
    const float dy = (y - cy) / static_cast<float>(screen_h);
    // Offsets are fractions of the screen size, so the falloff is an ellipse on a screen that is
    // not square. At strength 0.9, half a screen width from the centre gives 1 - 0.9 * 0.25 * 2.2
    // = 0.505.
    return clamp01(1.0f - strength * (dx * dx + dy * dy) * 2.2f);
}

// Overwrites every pixel instead of blending, so it has to come before anything else on the
// canvas.
void fill_table(canvas &dst, float cx, float cy, float strength, float brightness) {
    for (int y = 0; y < dst.height(); ++y) {
        for (int x = 0; x < dst.width(); ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            const float fy = static_cast<float>(y) + 0.5f;
            dst.at(x, y) =
                opaque(mul(table_wood(fx, fy), brightness * vignette(fx, fy, cx, cy, strength)));
        }
    }
}

// Soft dark halo under a raised shape.
void drop_shadow(canvas &dst, const shape_fn &shape, float dx, float dy, float blur, float alpha) {
    // Sampling the shape at a point moved back by (dx, dy) moves the shadow forward by the same
    // amount. It also darkens the area under the shape, so the shape itself must be drawn
    // afterwards.
    for (int y = 0; y < dst.height(); ++y) {
        for (int x = 0; x < dst.width(); ++x) {
            const float d =
                shape(static_cast<float>(x) + 0.5f - dx, static_cast<float>(y) + 0.5f - dy);
            if (d > blur)
                continue;
            // The shadow reaches full alpha at blur pixels inside the outline, half on it and
            // nothing at blur pixels outside.
            dst.blend(x, y, {0, 0, 0, alpha * (1.0f - smoothstep(-blur, blur, d))});
        }
    }
}

// A raised slab with rounded, lit edges.
void draw_slab(canvas &dst, const shape_fn &shape, float bevel, const paint_fn &paint) {
    // The shape returns a signed distance, negative inside, and its gradient, taken from samples
    // half a pixel to each side, points outwards.
    for (int y = 0; y < dst.height(); ++y) {
        for (int x = 0; x < dst.width(); ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            const float fy = static_cast<float>(y) + 0.5f;
            const float d = shape(fx, fy);
            if (d > 1.0f)
                continue;
            const float gx = shape(fx + 0.5f, fy) - shape(fx - 0.5f, fy);
            const float gy = shape(fx, fy + 0.5f) - shape(fx, fy - 0.5f);
            const float glen = std::max(std::sqrt(gx * gx + gy * gy), 1e-4f);
            // Zero on the flat top and 1 at the outline, so only a band as wide as the bevel is
            // shaded by direction.
            const float t = smoothstep(-bevel, 0.0f, d);
            // Edge facing the lamp brightens, the far edge falls into shade.
            const float facing = -(gx * -0.5f + gy * -0.65f) / glen;
            // Here facing is negative on edges that look towards the lamp, so subtracting it
            // brightens them. It reaches about 0.82 either way, which gives up to 45% more or less
            // light.
            float lit = 1.0f - 0.55f * t * facing;
            lit *= 1.0f - 0.25f * smoothstep(-0.8f, 0.6f, d);
            dst.blend(x, y, opaque(mul(paint(fx, fy), lit)), clamp01(0.5f - d));
        }
    }
}

// A flat recess: walls nearer the lamp cast a shadow onto its floor.
void draw_recess(canvas &dst, const shape_fn &shape, float depth, const paint_fn &paint) {
    // Sideways shift per unit of depth along a ray to the lamp, from the same direction that
    // materials.cpp uses. At depth 3 the ray leaves the recess about 2.4 pixels left of and 3.1
    // above the floor point.
    constexpr float lx = -0.5f / 0.62f;
    constexpr float ly = -0.65f / 0.62f;
    for (int y = 0; y < dst.height(); ++y) {
        for (int x = 0; x < dst.width(); ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            const float fy = static_cast<float>(y) + 0.5f;
            const float d = shape(fx, fy);
            if (d > 0.5f)
                continue;
            const float shadow = smoothstep(-1.5f, 1.0f, shape(fx + lx * depth, fy + ly * depth));
            // The wall opposite the lamp catches light along the floor's far edge.
            const float far_wall = smoothstep(-0.5f, 0.5f, shape(fx - lx, fy - ly));
            // Both terms are near 0 in the middle of a large recess, so the floor keeps its
            // painted tone there; only the borders are darkened or lifted.
            const float lit = 1.0f - 0.5f * shadow + 0.3f * far_wall;
            dst.blend(x, y, opaque(mul(paint(fx, fy), lit)), clamp01(0.5f - d));
        }
    }
}

// ---- letters ---------------------------------------------------------------

struct text_style {
    rgba top;
    rgba bottom;
    rgba outline;
    float outline_width = 1.5f; // output pixels
    float shadow_dx = 2.0f;
    float shadow_dy = 2.5f;
    float shadow_alpha = 0.6f;
    float bevel = 2.0f;
    float round = 0.35f; // corner rounding, in font pixels
    int gap = 1;         // blank font columns between glyphs
    float gloss = 0.0f;
    float weight = 0.0f; // extra stroke thickness, output pixels
    float keep = 0.5f;   // lower keeps hairlines alive through the rounding
};

// The image is larger than the letters because it has room for outline and shadow. Callers
// subtract ink_left and ink_top from the wanted position so that the letters, not the padding,
// land there.
struct text_picture {
    canvas img;
    int ink_left = 0; // where the letters start inside img
    int ink_top = 0;
    int text_w = 0; // width of the letters alone
};

// Bitmap letters scaled up with rounded corners, a bevel, an outline and a shadow.
text_picture fancy_text(const bdf_font &font, const std::string &text, int scale,
                        const text_style &style) {
    constexpr int ss = 4; // supersampling
    // Side of one font pixel on the enlarged canvas: at scale 3 it is 12.
    const int k = scale * ss;
    int mw = 0;
    int mh = 0;
    const auto bits = font.tight_mask(text, style.gap, mw, mh);
    // Room for the outline and the farthest shadow on every side, so neither is cut off. An
    // outline of 2.2 and a shadow offset of 3.5 give 6 + 3 = 9 output pixels, or 36 on the
    // enlarged canvas.
    const int pad_out = static_cast<int>(std::ceil(style.outline_width +
                                                   std::max(style.shadow_dx, style.shadow_dy))) +
                        3;
    const int pad = pad_out * ss;
    grid shape(mw * k + 2 * pad, mh * k + 2 * pad);
    // These start crossed over so that the first inked row sets both. They find the rows that
    // really hold ink, as the text cell may have blank rows above and below.
    int ink_top = mh;
    int ink_bottom = 0;
    for (int y = 0; y < mh; ++y) {
        for (int x = 0; x < mw; ++x) {
            if (!bits[static_cast<size_t>(y * mw + x)])
                continue;
            ink_top = std::min(ink_top, y);
            ink_bottom = std::max(ink_bottom, y + 1);
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i)
                    shape.at(pad + x * k + i, pad + y * k + j) = 1.0f;
        }
    }
    // Blurring the blocks and cutting them at keep rounds the corners. A thin stroke may blur to
    // below one half and vanish, which is why keep can be lowered. With round 1.2 and k = 12 the
    // blur argument is 8.
    soften(shape, static_cast<int>(style.round * static_cast<float>(k) * 0.6f));
    for (float &v : shape.v)
        v = v >= style.keep ? 1.0f : 0.0f;
    // Distances are in enlarged pixels and negative inside the letters, so they are divided by ss
    // before being compared with the style's output-pixel widths.
    const grid sd = signed_distance(shape);
    const float gy0 = static_cast<float>(pad + ink_top * k);
    const float gy1 = static_cast<float>(pad + ink_bottom * k);
    const float lx = -0.5f;
    const float ly = -0.65f;

    canvas hi(shape.w, shape.h);
    const int sdx = static_cast<int>(style.shadow_dx * ss);
    const int sdy = static_cast<int>(style.shadow_dy * ss);
    for (int y = 0; y < hi.height(); ++y) {
        for (int x = 0; x < hi.width(); ++x) {
            // Subtracting the weight moves the edge outwards, which thickens strokes without
            // changing the mask.
            const float d = sd.at(x, y) / ss - style.weight; // output pixels
            // Reading the field at the shifted point gives the shadow's distance. The point can
            // lie outside the grid, for example x - sdx at x = 0, so this goes through get and not
            // at.
            const float ds = sd.get(x - sdx, y - sdy) / ss - style.weight;
            rgba &px = hi.at(x, y);
            // The layers go on from back to front: shadow, outline, then the letter face. Each has
            // to come after the one it covers.
            if (ds < style.outline_width + 1.0f) {
                const float a =
                    style.shadow_alpha *
                    (1.0f - smoothstep(style.outline_width - 1.0f, style.outline_width + 1.0f, ds));
                px = over(px, {0, 0, 0, a});
            }
            if (d < style.outline_width)
                px = over(px, style.outline);
            if (d < 0.0f) {
                // Runs from 0 at the top inked row to 1 at the bottom one. Extra weight can push
                // the face past those rows, hence the clamp.
                const float t = clamp01((static_cast<float>(y) - gy0) / (gy1 - gy0));
                rgba c = mix(style.top, style.bottom, t);
                // Glossy upper half, as on polished metal.
                c = mix(c, rgb8(255, 252, 235), style.gloss * (1.0f - smoothstep(0.42f, 0.52f, t)));
                const float gx = sd.get(x + 1, y) - sd.get(x - 1, y);
                const float gyv = sd.get(x, y + 1) - sd.get(x, y - 1);
                const float glen = std::max(std::sqrt(gx * gx + gyv * gyv), 1e-4f);
                const float edge = 1.0f - smoothstep(0.0f, style.bevel, -d);
                // Positive on edges that look towards the lamp, the opposite sign to facing in
                // draw_slab, so it is added to the light below.
                const float facing = (gx * lx + gyv * ly) / glen;
                float lit = 1.0f + 0.45f * edge * facing;
                // Thin glint along edges that face the lamp.
                const float glint = edge * std::max(0.0f, facing);
                c = mul(c, lit);
                c = {c.r + 0.35f * glint * glint, c.g + 0.35f * glint * glint,
                     c.b + 0.3f * glint * glint, 1.0f};
                px = over(px, opaque(c));
            }
        }
    }
    // Offsets are returned in output pixels. The padding is a whole multiple of ss, so the letters
    // start exactly on an output pixel after the reduction.
    return {downsample(hi, ss), pad_out, pad_out + ink_top * scale, mw * scale};
}

// ---- splash board ------------------------------------------------------------

// Two staggered columns of stones down a store.
void scatter_store(std::vector<pebble> &out, float cx, float top, int count, std::uint32_t seed) {
    // Stones alternate 4.6 pixels left and right of cx and step down by 5.6, so eleven stones
    // starting at 136 end at 192.
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<std::uint32_t>(i);
        // The pattern is used just for a stone's look: tone, size and outline come from a seed of
        // its own, and its position is replaced below.
        pebble p = pebble_pattern(1, 0, 0, 0.7f, seed + k * 31u).front();
        const float side = (i % 2 == 0) ? -4.6f : 4.6f;
        p.x = cx + side + (hash_unit(k, 1, seed) - 0.5f) * 1.5f;
        p.y = top + static_cast<float>(i) * 5.6f;
        out.push_back(p);
    }
}

} // namespace

// The bowl radius equals the circle's radius, so the deepest point falls on the centre of the
// cell.
canvas make_pit() {
    canvas pit(cell, cell);
    const float c = static_cast<float>(cell) * 0.5f;
    draw_hollow(
        pit, [c](float x, float y) { return std::hypot(x - c, y - c) - pit_radius; }, pit_radius,
        pit_depth, pit_wood);
    return pit;
}

canvas make_pebble_picture(int count) {
    canvas img(cell, cell);
    // A count of zero must not reach pebble_pattern, whose layout would return ten pebbles for it.
    // The count is also mixed into the seed, so each picture gets its own stones.
    if (count > 0)
        draw_pebbles(img, pebble_pattern(count, pebble_centre, pebble_centre, 1.0f,
                                         0x5eed00u + static_cast<std::uint32_t>(count) * 7919u));
    return img;
}

canvas make_arrow(bool down) {
    constexpr int ss = 8;
    // Drawn pointing down in a 12x12 box; the up arrow is the mirror image.
    const std::vector<vec2> outline = {{3.6f, 0.0f},  {8.4f, 0.0f}, {8.4f, 5.0f}, {11.9f, 5.0f},
                                       {6.0f, 12.0f}, {0.1f, 5.0f}, {3.6f, 5.0f}};
    // Finds the distance to the nearest edge and takes the sign from an even-odd crossing count. j
    // trails i and starts at the last vertex, which closes the polygon.
    auto poly_sdf = [&](float x, float y) {
        float best = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
            const vec2 a = outline[j];
            const vec2 b = outline[i];
            const float ex = b.x - a.x;
            const float ey = b.y - a.y;
            const float t = clamp01(((x - a.x) * ex + (y - a.y) * ey) / (ex * ex + ey * ey));
            best = std::min(best, std::hypot(x - a.x - ex * t, y - a.y - ey * t));
            // The first test requires the ends to lie on different sides of y, so b.y - a.y is not
            // zero when the division runs.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) / (b.y - a.y) * ex)
                inside = !inside;
        }
        return inside ? -best : best;
    };
    canvas hi(arrow_size * ss, arrow_size * ss);
    for (int py = 0; py < hi.height(); ++py) {
        for (int px = 0; px < hi.width(); ++px) {
            const float x = (static_cast<float>(px) + 0.5f) / ss;
            const float y = (static_cast<float>(py) + 0.5f) / ss;
            // Only the shape lookup is mirrored for the up arrow. The shading below uses the
            // unflipped y, so both arrows are brightest at the top.
            const float d = poly_sdf(x, down ? y : 12.0f - y);
            if (d > 0.0f)
                continue;
            rgba c = rgb8(44, 22, 6);
            // The outer 1.05 units keep the dark brown and form a border. The steps are hard here;
            // the final reduction averages 8 by 8 samples per output pixel and smooths them.
            if (d < -1.05f) {
                // Gold, brightest at the top and along the lamp-facing side.
                const float t = y / 12.0f;
                c = mix(rgb8(255, 248, 200), rgb8(246, 178, 44), t);
                if (x < 5.0f && d > -1.9f)
                    c = mix(c, rgb8(255, 255, 235), 0.5f);
            }
            hi.at(px, py) = c;
        }
    }
    return downsample(hi, ss);
}

// Builds up from the bottom: table, shadow, plank, recess, then the pits. The finished pit is
// stamped twelve times, so all pits share one grain and match the picture main writes for the
// empty pit.
canvas make_board(const canvas &pit) {
    canvas img(screen_w, screen_h);
    fill_table(img, 160.0f, 110.0f, 0.9f, 1.0f);

    const auto plank = [](float x, float y) {
        return rounded_rect_sdf(x, y, 2.0f, 41.0f, 318.0f, 171.0f, 7.0f);
    };
    drop_shadow(img, plank, 1.5f, 3.0f, 3.5f, 0.7f);
    draw_slab(img, plank, 3.0f, board_wood);

    // Recess edges run through the centres of the frame outline's pixels.
    const auto recess = [](float x, float y) {
        return rounded_rect_sdf(x, y, frame_left + 0.5f, frame_top + 0.5f, frame_right + 0.5f,
                                frame_bottom + 0.5f, 0.0f);
    };
    // The floor is the board's own wood at half brightness, and as both use the same coordinates
    // the grain continues from plank to recess.
    draw_recess(img, recess, 3.0f, [](float x, float y) { return mul(board_wood(x, y), 0.5f); });

    for (int c = 0; c < 6; ++c) {
        img.draw(pit, cell_x(c), north_row_y);
        img.draw(pit, cell_x(c), south_row_y);
    }
    // Dithering comes last, because drawing over the canvas afterwards would mix new tones into
    // the reduced colours.
    dither_to_rgb565(img);
    return img;
}

canvas make_splash(const fonts &f) {
    canvas img(screen_w, screen_h);
    fill_table(img, 160.0f, 60.0f, 1.1f, 1.0f);
    // Warm lamplight behind the title.
    for (int y = 0; y < 110; ++y) {
        for (int x = 0; x < screen_w; ++x) {
            const float dx = (static_cast<float>(x) - 160.0f) / 150.0f;
            const float dy = (static_cast<float>(y) - 48.0f) / 50.0f;
            // The glow is an ellipse with half axes of 150 and 50 around (160, 48). It ends at y =
            // 98, inside the 110 rows visited, and squaring g lets it fade out without a visible
            // edge.
            const float g = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            img.blend(x, y, rgb8(120, 70, 30), 0.22f * g * g);
        }
    }

    text_style gold;
    gold.top = rgb8(255, 240, 160);
    gold.bottom = rgb8(214, 128, 28);
    gold.outline = rgb8(42, 18, 4);
    gold.outline_width = 2.2f;
    gold.shadow_dx = 2.5f;
    gold.shadow_dy = 3.5f;
    gold.bevel = 2.5f;
    gold.round = 0.9f;
    gold.gap = 2;
    gold.gloss = 0.25f;
    gold.round = 1.2f;
    gold.weight = 0.2f;
    gold.keep = 0.3f;
    gold.gap = 1;
    const text_picture title = fancy_text(f.title, "Mancala", 3, gold);
    // Centres the letters alone, ignoring padding and shadow, and puts their top inked row at y =
    // 9.
    img.draw(title.img, (screen_w - title.text_w) / 2 - title.ink_left, 9 - title.ink_top);

    text_style cream;
    cream.top = rgb8(250, 240, 214);
    cream.bottom = rgb8(214, 190, 150);
    cream.outline = rgb8(30, 14, 4);
    cream.outline_width = 1.2f;
    cream.shadow_dx = 1.0f;
    cream.shadow_dy = 1.5f;
    cream.bevel = 0.8f;
    cream.round = 0.5f;
    cream.weight = 0.3f;
    const std::string subtitle = "Awari & Mancala";
    const text_picture sub = fancy_text(f.title, subtitle, 1, cream);
    const int sub_x = (screen_w - sub.text_w) / 2;
    img.draw(sub.img, sub_x - sub.ink_left, 76 - sub.ink_top);
    // A pebble either side of the subtitle.
    std::vector<pebble> marks;
    for (const float mx :
         {static_cast<float>(sub_x) - 14.0f, static_cast<float>(sub_x + sub.text_w) + 13.0f}) {
        // The position doubles as the seed, so the two marks get different stones.
        const auto one = pebble_pattern(1, mx, 84.0f, 0.8f, static_cast<std::uint32_t>(mx));
        marks.insert(marks.end(), one.begin(), one.end());
    }
    draw_pebbles(img, marks);

    // A classic board with a store at each end.
    const auto plank = [](float x, float y) {
        return rounded_rect_sdf(x, y, 10.0f, 110.0f, 310.0f, 228.0f, 12.0f);
    };
    drop_shadow(img, plank, 2.0f, 4.0f, 5.0f, 0.75f);
    draw_slab(img, plank, 3.5f, board_wood);
    constexpr float store_r = 13.5f;
    constexpr float bowl_r = 15.5f;
    constexpr float row_y[2] = {146.0f, 192.0f};
    // The end caps add the radius to the segment, so a store spans y = 120.5 to 217.5, inside the
    // plank's 110 to 228.
    for (const float sx : {32.0f, 288.0f}) {
        draw_hollow(
            img,
            [sx](float x, float y) { return capsule_sdf(x, y, sx, 134.0f, sx, 204.0f, store_r); },
            store_r, 6.0f, pit_wood);
    }
    for (int c = 0; c < 6; ++c) {
        // Bowls are 36 pixels apart and 31 wide, which leaves 5 pixels of wood between neighbours.
        const float cx = 70.0f + 36.0f * static_cast<float>(c);
        for (const float cy : row_y)
            draw_hollow(
                img, [cx, cy](float x, float y) { return std::hypot(x - cx, y - cy) - bowl_r; },
                bowl_r, 5.0f, pit_wood);
    }
    constexpr int counts[2][6] = {{4, 5, 0, 6, 4, 3}, {2, 4, 7, 1, 4, 5}};
    // Stones of all bowls and stores are collected and drawn in one call after the hollows, so
    // their shadows merge and fall onto finished wood.
    std::vector<pebble> stones;
    const float scale = 0.78f;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 6; ++c) {
            // An empty bowl has to be skipped here, since a count of zero would produce ten
            // stones.
            if (counts[r][c] == 0)
                continue;
            const float cx = 70.0f + 36.0f * static_cast<float>(c);
            const auto some = pebble_pattern(counts[r][c], cx - 0.3f, row_y[r] - 0.3f, scale,
                                             0xabcu + static_cast<std::uint32_t>(r * 6 + c) * 131u);
            stones.insert(stones.end(), some.begin(), some.end());
        }
    }
    scatter_store(stones, 32.0f, 130.0f, 8, 0x51u);
    scatter_store(stones, 288.0f, 136.0f, 11, 0x77u);
    draw_pebbles(img, stones);
    dither_to_rgb565(img);
    return img;
}

canvas make_menu_backdrop() {
    canvas img(screen_w, screen_h);
    fill_table(img, 160.0f, 90.0f, 1.0f, 0.95f);
    // The edge of the board peeks in below the menu, well clear of the text.
    const auto plank = [](float x, float y) {
        // The plank starts at x = -20, so its rounded left corner, which ends at -10, stays out of
        // view and the board seems to run on past the picture.
        return rounded_rect_sdf(x, y, -20.0f, 190.0f, 340.0f, 300.0f, 10.0f);
    };
    // The shadow is shifted upwards because the top edge is the one that meets the table in view.
    drop_shadow(img, plank, 0.0f, -1.0f, 5.0f, 0.7f);
    draw_slab(img, plank, 3.0f, board_wood);
    std::vector<pebble> stones;
    constexpr int counts[7] = {3, 4, 1, 5, 2, 4, 6};
    for (int c = 0; c < 7; ++c) {
        // Centres run from 10 to 310 in steps of 50. The first bowl reaches x = -11 and is cut by
        // the picture's edge, like the plank.
        const float cx = 10.0f + 50.0f * static_cast<float>(c);
        draw_hollow(
            img, [cx](float x, float y) { return std::hypot(x - cx, y - 230.0f) - 21.0f; }, 21.0f,
            7.0f, [](float x, float y) { return mul(pit_wood(x, y), 0.85f); });
        const auto some =
            pebble_pattern(counts[c], cx, 229.0f, 0.95f, 0x3e0u + static_cast<std::uint32_t>(c));
        stones.insert(stones.end(), some.begin(), some.end());
    }
    draw_pebbles(img, stones);
    // Keep the strip in the lamp's fringe so it never competes with the menu.
    for (int y = 180; y < screen_h; ++y)
        for (int x = 0; x < screen_w; ++x)
            img.at(x, y) = mul(img.at(x, y), 0.8f);
    // The dimming above has to come first, as scaling already dithered colours would move them off
    // the reduced palette.
    dither_to_rgb565(img);
    return img;
}

canvas make_help_backdrop() {
    canvas img(screen_w, screen_h);
    fill_table(img, 160.0f, 120.0f, 0.7f, 1.0f);
    // A faint sunken panel, low enough in contrast to sit under a full screen of text.
    const auto panel = [](float x, float y) {
        return rounded_rect_sdf(x, y, 3.0f, 3.0f, 317.0f, 237.0f, 4.0f);
    };
    for (int y = 0; y < screen_h; ++y) {
        for (int x = 0; x < screen_w; ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            const float fy = static_cast<float>(y) + 0.5f;
            const float d = panel(fx, fy);
            const float shade = smoothstep(-1.0f, 1.0f, panel(fx + 1.5f, fy + 2.0f));
            // Outside the panel the table is brightened by 1.6 as a border. Well inside, shade is
            // 0 and k is 1, so the wood under the text is unchanged.
            float k = d > 0.0f ? 1.6f : 1.0f - 0.45f * shade;
            if (d < 0.0f && d > -1.0f && panel(fx - 1.0f, fy - 1.0f) > 0.0f)
                k = 1.4f;
            // No clamp is needed: the table's lightest channel is 40 of 255, so even 1.6 times
            // that stays at 64.
            img.at(x, y) = mul(img.at(x, y), k);
        }
    }
    dither_to_rgb565(img);
    return img;
}

} // namespace art
