#include "gfx/screenshot.h"

#include <SDL.h>
#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>

#include "game/game_state.h"
#include "gfx/screen.h"

static constexpr int SCREENSHOT_ROW_BYTES = SCREEN_WIDTH * 3;

static std::array<png_byte, SCREENSHOT_ROW_BYTES> row_buffer;

void take_screenshot() {
    const int n = game_state.screenshot_index;
    game_state.screenshot_index = n + 1;
    char path[64];
    std::snprintf(path, sizeof path, "./scr/screenshot_%d.png", n);
    if (game_state.screenshot_index >= SCREENSHOT_FILE_COUNT)
        game_state.screenshot_index = 0;
    write_screenshot_png(path);
}

// The fixed left shifts leave the low bits 0: a 5-bit 31 becomes 248, a 6-bit 63 becomes 252.
static void convert_row(int y) {
    const SDL_PixelFormat *format = screen->format;
    const uint16_t *pixels = pixel_at(0, y);
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
        const uint32_t p = pixels[x];
        png_byte *rgb = &row_buffer[3 * x];
        rgb[0] = static_cast<png_byte>(((p & format->Rmask) >> format->Rshift) << 3);
        rgb[1] = static_cast<png_byte>(((p & format->Gmask) >> format->Gshift) << 2);
        rgb[2] = static_cast<png_byte>(((p & format->Bmask) >> format->Bshift) << 3);
    }
}

// Failures stay silent: libpng's errors come back to the setjmp below without a message.
static void ignore_png_warning(png_structp, png_const_charp) {}

static void return_from_png_error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Kept apart from the setjmp frame so that no local is changed between setjmp and longjmp.
static bool write_png_rows(png_structp png, png_infop info, FILE *file) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        convert_row(y);
        png_write_row(png, row_buffer.data());
    }
    png_write_end(png, info);
    return true;
}

void write_screenshot_png(const char *path) {
    FILE *file = std::fopen(path, "wb");
    if (!file)
        return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, return_from_png_error,
                                              ignore_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && write_png_rows(png, info, file);
    if (png)
        png_destroy_write_struct(&png, info ? &info : nullptr);
    // stdio holds the last bytes until the close, so a full medium may show only here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        std::remove(path);
}
