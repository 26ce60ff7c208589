#pragma once

#include <cstdint>

struct SDL_Surface;

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;
constexpr int SCREEN_PITCH_PIXELS = 320;

extern SDL_Surface *screen;

// The display without the splash: SDL, joystick events, the font, the 320x240 16-bit surface.
// Returns 1 when the screen is open.
int open_screen();
// open_screen, then the splash. Returns 1 when the display is open and the splash was shown.
int start_video();
[[noreturn]] void quit_program(int status);

uint32_t map_color(int r, int g, int b);
int flip_screen();
void fill_screen(uint32_t color);
void draw_frame(int x, int y, int w, int h, uint32_t color);

// Direct access to pixel (x, y) with the fixed 640-byte row pitch.
uint16_t *pixel_at(int x, int y);
