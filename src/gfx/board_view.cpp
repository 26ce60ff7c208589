// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "gfx/board_view.h"

#include <SDL.h>

#include <cstdio>

#include "game/game_state.h"
#include "gfx/font.h"
#include "gfx/pictures.h"
#include "gfx/screen.h"

static constexpr int CELL_SIZE = 50;
static constexpr int BOARD_LEFT = 10;
static constexpr int NORTH_ROW_Y = 56;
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
static constexpr int STACK_SIZE = 10;

static constexpr int STATUS_X = 10;
static constexpr int MODE_LINE_Y = 10;
static constexpr int STATE_LINE_Y = 20;
static constexpr int SIDE_LINE_Y = 30;
static constexpr int SCORE_LINE_Y = 180;

static void blit_at(SDL_Surface *picture, int x, int y, int w, int h) {
    SDL_Rect source{0, 0, static_cast<Uint16>(w), static_cast<Uint16>(h)};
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
    const int top = which == 0 ? y - ARROW_SIZE : y;
    blit_at(arrow_pictures[which], x - ARROW_SIZE / 2, top, ARROW_SIZE, ARROW_SIZE);
}

void draw_board() {
    show_board_picture();
    const auto frame_color = static_cast<uint32_t>(game_state.board_color);
    draw_frame(BOARD_LEFT, FRAME_TOP, FRAME_WIDTH, FRAME_HEIGHT, frame_color);
    for (int k = 0; k < ROW_PITS; ++k) {
        const int x = BOARD_LEFT + CELL_SIZE * k;
        draw_stones(x, NORTH_ROW_Y, 0);
        draw_stones(x, NORTH_ROW_Y, game_state.pits[PIT_COUNT - 1 - k]);
    }
    for (int k = 0; k < ROW_PITS; ++k) {
        const int x = BOARD_LEFT + CELL_SIZE * k;
        draw_stones(x, SOUTH_ROW_Y, 0);
        draw_stones(x, SOUTH_ROW_Y, game_state.pits[k]);
    }
    draw_arrow(CELL_SIZE * game_state.cursor[NORTH] + ARROW_COLUMN_0_X, NORTH_ROW_Y, 0);
    draw_arrow(CELL_SIZE * game_state.cursor[SOUTH] + ARROW_COLUMN_0_X, BOARD_BOTTOM, 1);
    // The first column of cells covers the frame's left edge.
    draw_frame(BOARD_LEFT, NORTH_ROW_Y, 0, BOARD_BOTTOM - NORTH_ROW_Y, frame_color);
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
    std::snprintf(score, sizeof score, "North %02d South %02d", game_state.stores[NORTH],
                  game_state.stores[SOUTH]);
    print_text(STATUS_X, SCORE_LINE_Y, score, white);
}

void draw_game() {
    draw_board();
    draw_status();
}
