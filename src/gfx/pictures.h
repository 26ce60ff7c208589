#pragma once

#include <array>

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

// Where pictures come from; tests wrap it to see which files are opened. nullptr restores IMG_Load.
using picture_loader_fn = SDL_Surface *(*)(const char *path);
void set_picture_loader(picture_loader_fn loader);
// Frees every loaded picture and makes the next use of each load it again, as in a new run:
// one test process plays many runs.
void forget_pictures();
