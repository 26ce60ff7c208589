#include "gfx/screen.h"

#include <SDL.h>

#include <cstdlib>

#include "game/game_view.h"
#include "gfx/board_view.h"
#include "gfx/font.h"
#include "gfx/pictures.h"
#include "platform/buttons.h"
#include "platform/quit_request.h"

SDL_Surface *screen = nullptr;

uint16_t *pixel_at(int x, int y) {
    return static_cast<uint16_t *>(screen->pixels) + SCREEN_PITCH_PIXELS * y + x;
}

static void quit_on_request() {
    quit_program(0);
}

static void draw_and_flip_game() {
    draw_game();
    flip_screen();
}

int open_screen() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0)
        return 0;
    SDL_JoystickEventState(SDL_ENABLE);
    SDL_JoystickOpen(0); // no joystick on most machines; the failure changes nothing
    select_font();
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16, SDL_SWSURFACE);
    if (!screen)
        return 0;
    SDL_ShowCursor(SDL_DISABLE);
    SDL_WM_SetCaption("Mancala", "Mancala"); // names the window on a desktop; the device has none
    set_quit_action(quit_on_request);
    set_quit_probe(take_quit_event);
    game_view_step = draw_and_flip_game;
    game_view_draw = draw_game;
    return 1;
}

int start_video() {
    if (!open_screen())
        return 0;
    show_splash();
    return 1;
}

void quit_program(int status) {
    SDL_Quit();
    std::exit(status);
}

uint32_t map_color(int r, int g, int b) {
    return SDL_MapRGB(screen->format, static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                      static_cast<uint8_t>(b));
}

int flip_screen() {
    return SDL_Flip(screen);
}

void fill_screen(uint32_t color) {
    const auto value = static_cast<uint16_t>(color);
    uint16_t *p = pixel_at(0, 0);
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i)
        p[i] = value;
}

void draw_frame(int x, int y, int w, int h, uint32_t color) {
    const auto value = static_cast<uint16_t>(color);
    if (w > 0) {
        for (int i = 0; i < w; ++i) {
            *pixel_at(x + i, y) = value;
            *pixel_at(x + i, y + h) = value;
        }
    }
    if (h > 0) {
        for (int j = 0; j < h; ++j) {
            *pixel_at(x, y + j) = value;
            *pixel_at(x + w, y + j) = value;
        }
    }
    *pixel_at(x + w, y + h) = value;
}
