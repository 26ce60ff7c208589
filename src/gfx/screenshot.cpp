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
#include "platform/browser_storage.h"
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

static bool is_same_time(const timespec &a, const timespec &b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// What stands at the ten names; only regular files count as shots.
using shot_folder = std::array<file_identity, SCREENSHOT_FILE_COUNT>;

static shot_folder look_at_shots() {
    shot_folder shots;
    for (int n = 0; n < SCREENSHOT_FILE_COUNT; ++n) {
        char path[PATH_MAX];
        format_screenshot_path(path, sizeof path, n);
        shots[n] = identify_file(path);
    }
    return shots;
}

// The folder as this process last saw it: at start-up, at its last shot.
static shot_folder known_shots{};

// The date of the newest screenshot in the folder, as the numbering reads it.
static timespec newest_shot_time{};

// A shot another copy of the game (or the player) put there since this process last looked.
static bool written_since(const shot_folder &now, int n) {
    return now[n].regular && !same_file(now[n], known_shots[n]);
}

// The number after the newest shot, and that shot's date; 0 and no date without any.
static int number_after_newest(const shot_folder &shots, timespec &newest) {
    newest = {};
    bool any = false;
    for (const file_identity &shot : shots)
        if (shot.regular && (!any || is_newer(shot.written, newest))) {
            newest = shot.written;
            any = true;
        }
    if (!any)
        return 0;
    // Coarse clocks (a FAT card keeps two seconds) can give a run of shots one time: the last
    // of the run is the one whose successor is not part of it.
    int last = SCREENSHOT_FILE_COUNT - 1;
    for (int n = 0; n < SCREENSHOT_FILE_COUNT; ++n) {
        const int next = (n + 1) % SCREENSHOT_FILE_COUNT;
        const bool newest_n = shots[n].regular && is_same_time(shots[n].written, newest);
        const bool newest_next = shots[next].regular && is_same_time(shots[next].written, newest);
        if (newest_n && !newest_next)
            last = n;
    }
    return (last + 1) % SCREENSHOT_FILE_COUNT;
}

// The shot's number: the one the menu showed, unless another copy of the game has taken shots
// into the same folder since. Then the numbering moves on from the newest there, past every name
// written since, so that none of those is replaced.
static int choose_shot_number(const shot_folder &now) {
    bool moved = false;
    for (int n = 0; n < SCREENSHOT_FILE_COUNT; ++n)
        moved = moved || written_since(now, n);
    if (!moved)
        return game_state.screenshot_index;
    timespec newest{};
    int n = number_after_newest(now, newest);
    if (is_newer(newest, newest_shot_time))
        newest_shot_time = newest;
    for (int tries = 0; tries < SCREENSHOT_FILE_COUNT && written_since(now, n); ++tries)
        n = (n + 1) % SCREENSHOT_FILE_COUNT;
    return n;
}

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

static bool write_screenshot_rows(FILE *file);

// Written under a temporary name first, then put at the shot's name only if nothing was put
// there since the folder was looked at; else at the next name.
static bool take_new_screenshot() {
    shot_folder now = look_at_shots();
    int n = choose_shot_number(now);
    char path[PATH_MAX];
    format_screenshot_path(path, sizeof path, n);
    file_replacement replacement;
    // A failed one keeps its number, so that the next try takes the name the menu showed.
    if (!make_folders_for(path) || !begin_file_replacement(replacement, path, REPLACE_LINK) ||
        !complete_new_file(replacement, write_screenshot_rows(replacement.file)))
        return false;
    for (int tries = 0; tries < SCREENSHOT_FILE_COUNT; ++tries) {
        const int placed = place_new_file(replacement, path, now[n]);
        if (placed == PLACE_FAILED)
            return false;
        if (placed == PLACE_DONE) {
            date_after_newest_shot(path);
            now[n] = identify_file(path);
            known_shots = now;
            // In a web page the shot is kept only once the browser's storage holds it, as a
            // settings file is; one the storage refused keeps its number as any failed one.
            if (!store_saved_file(path))
                return false;
            game_state.screenshot_index = n + 1 >= SCREENSHOT_FILE_COUNT ? 0 : n + 1;
            return true;
        }
        // Another copy's shot came first: the next name that holds none written since.
        now = look_at_shots();
        for (int skipped = 0; skipped < SCREENSHOT_FILE_COUNT; ++skipped) {
            n = (n + 1) % SCREENSHOT_FILE_COUNT;
            if (!written_since(now, n))
                break;
        }
        format_screenshot_path(path, sizeof path, n);
    }
    discard_new_file(replacement);
    return false;
}

// In a web page other tabs save into the same storage: the folder holds what they stored, and
// no other tab takes a shot until this one is stored.
bool take_screenshot() {
    if (!hold_saved_folder(save_places_in_use.screenshot_folder))
        return false;
    const bool taken = take_new_screenshot();
    release_saved_folder();
    return taken;
}

void resume_screenshot_numbering() {
    known_shots = look_at_shots();
    game_state.screenshot_index = number_after_newest(known_shots, newest_shot_time);
}

// Each channel is shifted up by the bits its field lacks, and the low bits stay 0: in RGB565 a
// 5-bit 31 becomes 248 and a 6-bit 63 becomes 252. The screen takes the window's format, which a
// 15-bit display makes RGB555, with 5 bits of green.
static void convert_row(int y) {
    const SDL_PixelFormat *format = screen->format;
    const uint16_t *pixels = pixel_at(0, y);
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
        const uint32_t p = pixels[x];
        png_byte *rgb = &row_buffer[3 * x];
        rgb[0] = static_cast<png_byte>(((p & format->Rmask) >> format->Rshift) << format->Rloss);
        rgb[1] = static_cast<png_byte>(((p & format->Gmask) >> format->Gshift) << format->Gloss);
        rgb[2] = static_cast<png_byte>(((p & format->Bmask) >> format->Bshift) << format->Bloss);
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

static bool write_screenshot_rows(FILE *file) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, return_from_png_error,
                                              ignore_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && write_png_rows(png, info, file);
    if (png)
        png_destroy_write_struct(&png, info ? &info : nullptr);
    return written;
}

// A link at the name is replaced, never written through.
bool write_screenshot_png(const char *path) {
    file_replacement replacement;
    if (!make_folders_for(path) || !begin_file_replacement(replacement, path, REPLACE_LINK))
        return false;
    return finish_file_replacement(replacement, write_screenshot_rows(replacement.file));
}
