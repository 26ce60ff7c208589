// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "gfx/screenshot.h"

#include <SDL.h>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>

#include <array>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <ctime>

#include "game/game_state.h"
#include "gfx/screen.h"
#include "platform/safe_file.h"
#include "platform/save_places.h"

static constexpr int SCREENSHOT_ROW_BYTES = SCREEN_WIDTH * 3;

static std::array<png_byte, SCREENSHOT_ROW_BYTES> row_buffer;

static void format_screenshot_path(char *path, size_t size, int n) {
    std::snprintf(path, size, "%s/screenshot_%d.png", save_places_in_use.screenshot_folder.c_str(),
                  n);
}

static bool is_newer(const timespec &a, const timespec &b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// The date of the newest screenshot in the folder, as the numbering reads it.
static timespec newest_shot_time{};

// The numbering goes by dates, and a clock set back (a handheld without a clock battery) would
// leave an earlier shot the newest for ever: a new shot is dated after every one before it, even
// when that is ahead of the clock.
static void date_after_newest_shot(const char *path) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (is_newer(now, newest_shot_time)) {
        newest_shot_time = now;
        return;
    }
    newest_shot_time.tv_sec += 1;
    newest_shot_time.tv_nsec = 0;
    const timespec times[2] = {newest_shot_time, newest_shot_time};
    utimensat(AT_FDCWD, path, times, AT_SYMLINK_NOFOLLOW);
}

bool take_screenshot() {
    const int n = game_state.screenshot_index;
    char path[PATH_MAX];
    format_screenshot_path(path, sizeof path, n);
    // A failed one keeps its number, so that the next try takes the name the menu showed.
    if (!write_screenshot_png(path))
        return false;
    date_after_newest_shot(path);
    game_state.screenshot_index = n + 1 >= SCREENSHOT_FILE_COUNT ? 0 : n + 1;
    return true;
}

static bool is_same_time(const timespec &a, const timespec &b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

void resume_screenshot_numbering() {
    std::array<bool, SCREENSHOT_FILE_COUNT> found{};
    std::array<timespec, SCREENSHOT_FILE_COUNT> written{};
    bool any = false;
    for (int n = 0; n < SCREENSHOT_FILE_COUNT; ++n) {
        char path[PATH_MAX];
        format_screenshot_path(path, sizeof path, n);
        struct stat status {};
        if (lstat(path, &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        found[n] = true;
        written[n] = status.st_mtim;
        any = true;
    }
    newest_shot_time = {};
    if (!any) {
        game_state.screenshot_index = 0;
        return;
    }
    timespec newest{};
    bool first = true;
    for (int n = 0; n < SCREENSHOT_FILE_COUNT; ++n)
        if (found[n] && (first || is_newer(written[n], newest))) {
            newest = written[n];
            first = false;
        }
    // Coarse clocks (a FAT card keeps two seconds) can give a run of shots one time: the last
    // of the run is the one whose successor is not part of it.
    int last = SCREENSHOT_FILE_COUNT - 1;
    for (int n = 0; n < SCREENSHOT_FILE_COUNT; ++n) {
        const int next = (n + 1) % SCREENSHOT_FILE_COUNT;
        const bool newest_n = found[n] && is_same_time(written[n], newest);
        const bool newest_next = found[next] && is_same_time(written[next], newest);
        if (newest_n && !newest_next)
            last = n;
    }
    game_state.screenshot_index = (last + 1) % SCREENSHOT_FILE_COUNT;
    newest_shot_time = newest;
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
    // The game stands still while the file is written: zlib's fastest level over unfiltered rows
    // takes under a fifth of the default level's instructions, for a file about a sixth larger.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        convert_row(y);
        png_write_row(png, row_buffer.data());
    }
    png_write_end(png, info);
    return true;
}

// A link at the name is replaced, never written through.
bool write_screenshot_png(const char *path) {
    file_replacement replacement;
    if (!make_folders_for(path) || !begin_file_replacement(replacement, path, REPLACE_LINK))
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, return_from_png_error,
                                              ignore_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && write_png_rows(png, info, replacement.file);
    if (png)
        png_destroy_write_struct(&png, info ? &info : nullptr);
    return finish_file_replacement(replacement, written);
}
