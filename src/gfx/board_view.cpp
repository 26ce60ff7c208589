// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "gfx/board_view.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/game_state.h"
#include "gfx/font.h"
#include "gfx/pictures.h"
#include "gfx/screen.h"

static constexpr int CELL_SIZE = 50;
static constexpr int BOARD_LEFT = 10;
static constexpr int NORTH_ROW_Y = 56;
// The rows cover y 56 to 105 and 106 to 155, which puts BOARD_BOTTOM at 156.
static constexpr int SOUTH_ROW_Y = NORTH_ROW_Y + CELL_SIZE;
static constexpr int BOARD_BOTTOM = SOUTH_ROW_Y + CELL_SIZE;
// The frame runs round the cells, one pixel above them and one below and right of them.
static constexpr int FRAME_TOP = NORTH_ROW_Y - 1;
static constexpr int FRAME_WIDTH = ROW_PITS * CELL_SIZE;
static constexpr int FRAME_HEIGHT = BOARD_BOTTOM - FRAME_TOP;
static constexpr int ARROW_SIZE = 12;
// Deliberately 10 px left of the centre of column 0 (BOARD_LEFT + CELL_SIZE / 2), as the game
// has always placed its arrows.
static constexpr int ARROW_COLUMN_0_X = CELL_SIZE / 2;
// The largest pile drawn with a single picture; it is also an index into stone_pictures.
static constexpr int STACK_SIZE = 10;

static constexpr int STATUS_X = 10;
static constexpr int MODE_LINE_Y = 10;
static constexpr int STATE_LINE_Y = 20;
static constexpr int SIDE_LINE_Y = 30;
static constexpr int SCORE_LINE_Y = 180;

static void blit_at(SDL_Surface *picture, int x, int y, int w, int h) {
    SDL_Rect source{0, 0, static_cast<Uint16>(w), static_cast<Uint16>(h)};
    // SDL takes only the position from the target; the source rectangle sets the size and crops a
    // larger picture.
    SDL_Rect target{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(picture, &source, screen, &target);
}

void draw_stones(int x, int y, int n) {
    if (stone_pictures_pending())
        load_stone_pictures();
    // Stacks above ten all look alike but for a pixel or two (docs/quirks.md).
    while (n > STACK_SIZE) {
        blit_at(stone_pictures[STACK_SIZE], x, y, CELL_SIZE, CELL_SIZE);
        ++x;
        ++y;
        n -= STACK_SIZE;
    }
    blit_at(stone_pictures[n], x, y, CELL_SIZE, CELL_SIZE);
}

void draw_arrow(int x, int y, int which) {
    if (arrow_pictures_pending())
        load_arrow_pictures();
    // y is the board edge the arrow touches: arrow 0 ends just above it, arrow 1 starts on it. x
    // is the arrow's middle.
    const int top = which == 0 ? y - ARROW_SIZE : y;
    blit_at(arrow_pictures[which], x - ARROW_SIZE / 2, top, ARROW_SIZE, ARROW_SIZE);
}

// A cell as the two blits of a pit leave it on the clean board picture, kept for each count up to
// a full picture and copied from then on: a blend depends on nothing but the two pixels it
// mixes, so the copy is the same. (The frame's left edge under the first column is drawn again
// over it at the end, whatever its colour.) A cell that a stack reaches into from an earlier pit
// is not clean, and is blitted.
constexpr int CELL_PIXELS = CELL_SIZE * CELL_SIZE;
struct free_cell {
    void operator()(uint16_t *pixels) const { std::free(pixels); }
};
using composed_cell = std::unique_ptr<uint16_t[], free_cell>;
static std::array<std::array<composed_cell, STACK_SIZE + 1>, PIT_COUNT> composed_cells;
static uint32_t composed_generation = 0;

using cell_flags = std::array<bool, PIT_COUNT>;

static int row_y(int row) {
    return row == 0 ? NORTH_ROW_Y : SOUTH_ROW_Y;
}

static void forget_composed_cells() {
    for (auto &cell : composed_cells)
        for (auto &count : cell)
            count.reset();
}

static void copy_cell_to_screen(const uint16_t *cell, int x, int y) {
    for (int r = 0; r < CELL_SIZE; ++r)
        std::memcpy(pixel_at(x, y + r), cell + r * CELL_SIZE, CELL_SIZE * sizeof(uint16_t));
}

static void keep_cell(composed_cell &cell, int x, int y) {
    cell.reset(static_cast<uint16_t *>(std::malloc(CELL_PIXELS * sizeof(uint16_t))));
    if (!cell)
        return; // no memory: this count stays with the blits
    for (int r = 0; r < CELL_SIZE; ++r)
        std::memcpy(cell.get() + r * CELL_SIZE, pixel_at(x, y + r), CELL_SIZE * sizeof(uint16_t));
}

// A stack's pictures step one pixel right and down each, into the cells beside and below.
static void cover_cells_reached(int x, int y, int n, cell_flags &covered) {
    const int reach = (n - 1) / STACK_SIZE;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < ROW_PITS; ++column) {
            const int cx = BOARD_LEFT + CELL_SIZE * column;
            const int cy = row_y(row);
            if (cx < x + CELL_SIZE + reach && x < cx + CELL_SIZE && cy < y + CELL_SIZE + reach &&
                y < cy + CELL_SIZE)
                covered[row * ROW_PITS + column] = true;
        }
}

static void draw_pit(int row, int column, int n, cell_flags &covered) {
    const int x = BOARD_LEFT + CELL_SIZE * column;
    const int y = row_y(row);
    const int cell = row * ROW_PITS + column;
    const bool composable = prepared_pictures_enabled && n <= STACK_SIZE && !covered[cell];
    if (composable && composed_cells[cell][n]) {
        copy_cell_to_screen(composed_cells[cell][n].get(), x, y);
        return;
    }
    draw_stones(x, y, 0);
    draw_stones(x, y, n);
    if (n > STACK_SIZE)
        cover_cells_reached(x, y, n, covered);
    else if (composable)
        keep_cell(composed_cells[cell][n], x, y);
}

void draw_board() {
    show_board_picture();
    const auto frame_color = static_cast<uint32_t>(game_state.board_color);
    draw_frame(BOARD_LEFT, FRAME_TOP, FRAME_WIDTH, FRAME_HEIGHT, frame_color);
    if (composed_generation != picture_generation) {
        forget_composed_cells();
        composed_generation = picture_generation;
    }
    cell_flags covered{};
    for (int k = 0; k < ROW_PITS; ++k)
        draw_pit(0, k, game_state.pits[PIT_COUNT - 1 - k], covered);
    for (int k = 0; k < ROW_PITS; ++k)
        draw_pit(1, k, game_state.pits[k], covered);
    draw_arrow(CELL_SIZE * game_state.cursor[NORTH] + ARROW_COLUMN_0_X, NORTH_ROW_Y, 0);
    draw_arrow(CELL_SIZE * game_state.cursor[SOUTH] + ARROW_COLUMN_0_X, BOARD_BOTTOM, 1);
    // The first column of cells covers the frame's left edge.
    draw_frame(BOARD_LEFT, NORTH_ROW_Y, 0, BOARD_BOTTOM - NORTH_ROW_Y, frame_color);
}

bool pit_at(screen_point point, int *side, int *column) {
    if (point.x < BOARD_LEFT || point.x >= BOARD_LEFT + FRAME_WIDTH || point.y < NORTH_ROW_Y ||
        point.y >= BOARD_BOTTOM)
        return false;
    // Column k of North's row shows pit 11 - k, the pit North's cursor at k plays.
    *side = point.y < SOUTH_ROW_Y ? NORTH : SOUTH;
    *column = (point.x - BOARD_LEFT) / CELL_SIZE;
    return true;
}

void draw_status() {
    const uint32_t yellow = map_color(255, 255, 0);
    const uint32_t white = map_color(255, 255, 255);

    print_text(STATUS_X, MODE_LINE_Y, game_mode_name(game_state.game_mode), yellow);

    // The final score is the stores; no winner is named (docs/quirks.md).
    if (game_state.game_over != GAME_IN_PLAY)
        print_text(STATUS_X, STATE_LINE_Y, "GAME OVER !", yellow);
    else if (computer_to_move())
        print_text(STATUS_X, STATE_LINE_Y, "CPU Thinking", white);

    if (game_state.side_to_move == NORTH)
        print_text(STATUS_X, SIDE_LINE_Y, "North to play", white);
    else
        print_text(STATUS_X, SIDE_LINE_Y, "South to play", map_color(0, 240, 240));

    char score[64];
    // Two digits at least, so 7 prints as 07 and the text keeps its width up to 99.
    std::snprintf(score, sizeof score, "North %02d South %02d", game_state.stores[NORTH],
                  game_state.stores[SOUTH]);
    print_text(STATUS_X, SCORE_LINE_Y, score, white);
}

void draw_game() {
    // The board comes first because its background would cover the status text.
    draw_board();
    draw_status();
}

void draw_game_frame(const void *) {
    draw_game();
}
