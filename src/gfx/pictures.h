// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

struct SDL_Surface;

constexpr int STONE_PICTURE_COUNT = 11;

extern std::array<SDL_Surface *, STONE_PICTURE_COUNT> stone_pictures;
extern std::array<SDL_Surface *, 2> arrow_pictures; // 0 down, 1 up

void show_splash();
void show_board_picture();
void show_help_picture();
void show_background_picture();
void load_stone_pictures();
void load_arrow_pictures();
// True until the first load attempt of each family.
bool stone_pictures_pending();
bool arrow_pictures_pending();

// Loads a PNG file, or gives nullptr as for a missing file when it is not a regular file or not
// a PNG, when its header declares more than the screen shows (wider than 320, taller than 240),
// or when the file is far larger than such a picture can be.
SDL_Surface *load_png_picture(const char *path);

// Where pictures come from; tests wrap it to see which files are opened. nullptr restores
// load_png_picture.
using picture_loader_fn = SDL_Surface *(*)(const char *path);
void set_picture_loader(picture_loader_fn loader);

// Drawing goes through copies prepared once in the screen's format, which give the same pixels
// as the loaded pictures' blits; false draws with those blits, as the tests compare.
extern bool prepared_pictures_enabled;
// Moves on whenever the pictures are forgotten, so that what was made from them is made again.
extern uint32_t picture_generation;

// Frees every picture and lets each be loaded again on its next use, as at start-up. The game
// keeps its pictures for the run; tests and fuzzing start afresh with this.
void forget_pictures();
