// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "gfx/pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "gfx/font.h"
#include "gfx/screen.h"
#include "platform/buttons.h"
#include "platform/pause.h"
#include "platform/safe_file.h"

std::array<SDL_Surface *, STONE_PICTURE_COUNT> stone_pictures{};
std::array<SDL_Surface *, 2> arrow_pictures{};

static picture_loader_fn picture_loader = nullptr;

void set_picture_loader(picture_loader_fn loader) {
    picture_loader = loader;
}

// The signature, then the IHDR chunk's length, type, width and height (big-endian).
static constexpr std::array<uint8_t, 8> PNG_SIGNATURE = {0x89, 'P',  'N',  'G',
                                                         '\r', '\n', 0x1A, '\n'};
static constexpr size_t PNG_HEADER_BYTES = 24;

static uint32_t read_big_endian(const uint8_t *bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
           uint32_t{bytes[3]};
}

// A full-screen picture is a few hundred KB at most; a file far larger (a sparse one of
// gigabytes costs nothing on disk) would hold the game while it is read, and counts as missing.
static constexpr size_t PICTURE_MAX_BYTES = 1024 * 1024;

// A small file can declare a huge picture, and decoding it would hold all of that memory: only
// what the screen can show is decoded.
static bool header_fits_screen(const std::string &file) {
    if (file.size() < PNG_HEADER_BYTES)
        return false;
    const auto *header = reinterpret_cast<const uint8_t *>(file.data());
    if (!std::equal(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), header) ||
        std::memcmp(&header[12], "IHDR", 4) != 0)
        return false;
    const uint32_t width = read_big_endian(&header[16]);
    const uint32_t height = read_big_endian(&header[20]);
    return width <= SCREEN_WIDTH && height <= SCREEN_HEIGHT;
}

SDL_Surface *load_png_picture(const char *path) {
    std::string file;
    if (!read_small_file(path, PICTURE_MAX_BYTES, file) || !header_fits_screen(file))
        return nullptr;
    SDL_RWops *source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (!source)
        return nullptr;
    SDL_Surface *picture = IMG_LoadPNG_RW(source);
    SDL_RWclose(source);
    return picture;
}

static SDL_Surface *load_picture(const char *path) {
    return picture_loader ? picture_loader(path) : load_png_picture(path);
}

// A file is opened at most once per run, whether or not it loaded.
struct full_screen_picture {
    const char *path;
    SDL_Surface *surface;
    bool load_pending;
    bool backdrop; // text is drawn over it, so it must suit can_serve_as_backdrop
    // The copy that is drawn, in the screen's format, or nullptr: the loaded one is blitted.
    SDL_Surface *prepared;
    bool prepared_for_text; // prepared holds the opaque text's colours too
};

static full_screen_picture splash_picture{"./splash.png", nullptr, true, false, nullptr, false};
static full_screen_picture board_picture{"./board.png", nullptr, true, false, nullptr, false};
static full_screen_picture help_picture{"./help.png", nullptr, true, true, nullptr, false};
static full_screen_picture background_picture{
    "./background.png", nullptr, true, true, nullptr, false};
static bool stones_load_pending = true;
static bool arrows_load_pending = true;

bool prepared_pictures_enabled = true;
uint32_t picture_generation = 0;

// Converting is what the blit does to every pixel of a plain picture, so the converted copy
// draws the very same pixels. A picture with alpha or a colour key mixes in what lies below it
// and stays with the blit.
static SDL_Surface *prepare_picture(SDL_Surface *picture) {
    if (picture->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY))
        return nullptr;
    SDL_Surface *prepared = SDL_ConvertSurface(picture, screen->format, SDL_SWSURFACE);
    if (prepared && (prepared->format->BytesPerPixel != 2 || !prepared->pixels)) {
        SDL_FreeSurface(prepared);
        return nullptr;
    }
    return prepared;
}

// The opaque text maps each backdrop pixel with map_color; the copy serves it only where the
// blit's conversion agrees with that everywhere.
static bool holds_text_colors(const SDL_Surface *picture, const SDL_Surface *prepared) {
    const int bytes = picture->format->BytesPerPixel;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const auto *rgb = static_cast<const uint8_t *>(picture->pixels) + y * picture->pitch;
        const auto *copy = reinterpret_cast<const uint16_t *>(
            static_cast<const uint8_t *>(prepared->pixels) + y * prepared->pitch);
        for (int x = 0; x < SCREEN_WIDTH; ++x, rgb += bytes)
            if (copy[x] != static_cast<uint16_t>(map_color(rgb[0], rgb[1], rgb[2])))
                return false;
    }
    return true;
}

static void copy_to_screen(const SDL_Surface *prepared) {
    const int width = std::min(prepared->w, SCREEN_WIDTH);
    const int height = std::min(prepared->h, SCREEN_HEIGHT);
    const auto *from = static_cast<const uint8_t *>(prepared->pixels);
    const auto row_bytes = static_cast<size_t>(width) * sizeof(uint16_t);
    if (width == SCREEN_WIDTH && prepared->pitch == SCREEN_PITCH_PIXELS * 2) {
        std::memcpy(pixel_at(0, 0), from, row_bytes * height);
        return;
    }
    for (int y = 0; y < height; ++y)
        std::memcpy(pixel_at(0, y), from + y * prepared->pitch, row_bytes);
}

static void load_full_screen(full_screen_picture &picture) {
    picture.surface = load_picture(picture.path);
    picture.load_pending = false;
    if (!picture.surface)
        return;
    // Decided once: a backdrop the text cannot be drawn over counts as missing.
    if (picture.backdrop && !can_serve_as_backdrop(picture.surface)) {
        SDL_FreeSurface(picture.surface);
        picture.surface = nullptr;
        return;
    }
    picture.prepared = prepare_picture(picture.surface);
    picture.prepared_for_text = picture.backdrop && picture.prepared &&
                                holds_text_colors(picture.surface, picture.prepared);
}

static SDL_Surface *show_full_screen(full_screen_picture &picture) {
    if (picture.load_pending && !picture.surface)
        load_full_screen(picture);
    if (picture.prepared && prepared_pictures_enabled)
        copy_to_screen(picture.prepared);
    else if (picture.surface)
        SDL_BlitSurface(picture.surface, nullptr, screen, nullptr);
    else
        fill_screen(map_color(0, 0, 0));
    return picture.surface;
}

static void show_backdrop(full_screen_picture &picture) {
    text_backdrop = show_full_screen(picture);
    const bool prepared = picture.prepared_for_text && prepared_pictures_enabled;
    text_backdrop_colors =
        prepared ? static_cast<const uint16_t *>(picture.prepared->pixels) : nullptr;
    text_backdrop_pitch_pixels = prepared ? picture.prepared->pitch / 2 : 0;
}

void show_board_picture() {
    show_full_screen(board_picture);
}

void show_help_picture() {
    show_backdrop(help_picture);
}

void show_background_picture() {
    show_backdrop(background_picture);
}

static constexpr int SPLASH_POLLS = 50;
static constexpr uint32_t SPLASH_POLL_US = 100000;

static void draw_splash(const void *) {
    show_full_screen(splash_picture);
}

void show_splash() {
    present_frame(draw_splash, nullptr, 2);
    // Never shown again: its copy is not kept.
    SDL_FreeSurface(splash_picture.prepared);
    splash_picture.prepared = nullptr;
    for (int i = 0; i < SPLASH_POLLS; ++i) {
        button_sample sample;
        read_buttons(&sample);
        if (sample.mask & (BUTTON_LALT | BUTTON_RETURN))
            return;
        pause_us(SPLASH_POLL_US);
    }
}

[[noreturn]] static void exit_missing_picture() {
    SDL_Quit();
    std::exit(1);
}

void load_stone_pictures() {
    stones_load_pending = false;
    for (int n = 0; n < STONE_PICTURE_COUNT; ++n) {
        char path[64];
        std::snprintf(path, sizeof path, "./images/stone%02d-50x50.png", n);
        stone_pictures[n] = load_picture(path);
        if (!stone_pictures[n]) {
            std::fprintf(stderr, "unable to load %s\n", path);
            exit_missing_picture();
        }
    }
}

void load_arrow_pictures() {
    arrows_load_pending = false;
    arrow_pictures[0] = load_picture("./images/down-12x12.png");
    arrow_pictures[1] = load_picture("./images/up-12x12.png");
    if (!arrow_pictures[0] || !arrow_pictures[1]) {
        std::fputs("unable to load up/down arrows png\n", stderr);
        exit_missing_picture();
    }
}

bool stone_pictures_pending() {
    return stones_load_pending && !stone_pictures[0];
}
bool arrow_pictures_pending() {
    return arrows_load_pending && !arrow_pictures[0];
}

void forget_pictures() {
    text_backdrop = nullptr;
    text_backdrop_colors = nullptr;
    text_backdrop_pitch_pixels = 0;
    for (full_screen_picture *picture :
         {&splash_picture, &board_picture, &help_picture, &background_picture}) {
        SDL_FreeSurface(picture->surface);
        SDL_FreeSurface(picture->prepared);
        picture->surface = nullptr;
        picture->prepared = nullptr;
        picture->prepared_for_text = false;
        picture->load_pending = true;
    }
    for (SDL_Surface *&picture : stone_pictures) {
        SDL_FreeSurface(picture);
        picture = nullptr;
    }
    for (SDL_Surface *&picture : arrow_pictures) {
        SDL_FreeSurface(picture);
        picture = nullptr;
    }
    stones_load_pending = true;
    arrows_load_pending = true;
    ++picture_generation;
}
