// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "gfx/window_icon.h"

#include <SDL.h>

void set_window_icon() {
    // SDL reads the pixels at once and keeps none of them, so a surface over the table will do.
    SDL_Surface *icon = SDL_CreateRGBSurfaceFrom(
        const_cast<uint8_t *>(WINDOW_ICON_RGB.data()), WINDOW_ICON_SIZE, WINDOW_ICON_SIZE, 24,
        WINDOW_ICON_SIZE * 3, SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0x0000ff : 0xff0000, 0x00ff00,
        SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0xff0000 : 0x0000ff, 0);
    if (!icon)
        return;
    SDL_WM_SetIcon(icon, nullptr);
    SDL_FreeSurface(icon);
}
