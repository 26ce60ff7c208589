// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

struct SDL_Surface;

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;
constexpr int SCREEN_PITCH_PIXELS = 320;

// Whole-number factors of the desktop window: the environment may ask for up to SCALE_MAX,
// the window picks at most SCALE_DEFAULT_MAX by itself.
constexpr int SCALE_MAX = 4;
constexpr int SCALE_DEFAULT_MAX = 3;
// Room left on the desktop for the window's frame and the desktop's own panels.
constexpr int SCALE_DESKTOP_MARGIN_PIXELS = 64;

// The 320x240 16-bit surface that everything draws into and the screenshots read.
extern SDL_Surface *screen;
// The desktop window when it shows the screen enlarged, else nullptr (screen is the display).
extern SDL_Surface *window_surface;
extern int window_scale;

// SDL, joystick events, the 320x240 16-bit surface. Returns 1 when the screen is open.
int open_screen();
[[noreturn]] void quit_program(int status);

uint32_t map_color(int r, int g, int b);
int flip_screen();
// Draws a whole frame: what is whatever the drawing reads (or nullptr), passed back to it.
using frame_draw_fn = void (*)(const void *what);
// Draws a whole frame with draw and what, and flips it, times times in a row.
void present_frame(frame_draw_fn draw, const void *what, int times = 1);
void fill_screen(uint32_t color);
void draw_frame(int x, int y, int w, int h, uint32_t color);

// Direct access to pixel (x, y) with the fixed 640-byte row pitch.
uint16_t *pixel_at(int x, int y);

// MANCALA_SCALE's text as a factor: 0 when it is unset or empty, -1 when it is not a whole
// number from 1 to SCALE_MAX.
int read_scale_request(const char *text);
// The largest factor up to SCALE_DEFAULT_MAX whose window fits a desktop of that size with the
// margin to spare; 1 when even that does not fit or the size is unknown (0).
int fit_window_scale(int desktop_width, int desktop_height);
// Copies the 16-bit source into the 16-bit target with each pixel as a factor x factor block.
// The target must be at least factor times the source's size.
void scale_surface(const SDL_Surface *source, SDL_Surface *target, int factor);
