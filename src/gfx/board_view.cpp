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
static constexpr int SOUTH_ROW_Y = 106;
static constexpr int ARROW_SIZE = 12;
static constexpr int STACK_SIZE = 10;

static void blit_at(SDL_Surface *picture, int x, int y, int w, int h) {
    SDL_Rect source{0, 0, static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_Rect target{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(picture, &source, screen, &target);
}

void draw_stones(int x, int y, int n) {
    if (stone_pictures_pending())
        load_stone_pictures();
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
    draw_frame(10, 55, 300, 101, static_cast<uint32_t>(game_state.board_color));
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
    draw_arrow(CELL_SIZE * game_state.cursor[NORTH] + 25, 56, 0);
    draw_arrow(CELL_SIZE * game_state.cursor[SOUTH] + 25, 156, 1);
    // The first column of cells covers the frame's left edge.
    draw_frame(10, 56, 0, 100, static_cast<uint32_t>(game_state.board_color));
}

void draw_status() {
    const uint32_t yellow = map_color(255, 255, 0);
    const uint32_t white = map_color(255, 255, 255);

    const char *mode = game_state.game_mode == MODE_HUMAN_CPU     ? "Human vs CPU"
                       : game_state.game_mode == MODE_HUMAN_HUMAN ? "Human vs Human"
                                                                  : "CPU vs CPU";
    print_text(10, 10, mode, yellow);

    if (game_state.game_over != GAME_IN_PLAY)
        print_text(10, 20, "GAME OVER !", yellow);
    else if (game_state.game_mode == MODE_CPU_CPU ||
             (game_state.game_mode == MODE_HUMAN_CPU &&
              game_state.cpu_side == game_state.side_to_move))
        print_text(10, 20, "CPU Thinking", white);

    if (game_state.side_to_move == NORTH)
        print_text(10, 30, "North to play", white);
    else
        print_text(10, 30, "South to play", map_color(0, 240, 240));

    char score[64];
    std::snprintf(score, sizeof score, "North %02d South %02d", game_state.stores[NORTH],
                  game_state.stores[SOUTH]);
    print_text(10, 180, score, white);
}

void draw_game() {
    draw_board();
    draw_status();
}
