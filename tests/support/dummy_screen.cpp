// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "support/dummy_screen.h"

#include <SDL.h>

#include "app/upward_hooks.h"
#include "gfx/screen.h"
#include "platform/buttons.h"
#include "platform/pointer.h"

// Feeds made-up keys and clicks to the program through SDL's event queue and reads pixels straight
// from the screen's memory. Opening does nothing once screen is set, so each test may ask for it;
// it has to come before the pixel readers, which go through pixel_at.
void open_test_screen() {
    if (screen)
        return;
    install_upward_hooks();
    if (!open_screen())
        std::abort();
}

void push_key(uint8_t scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Only the scancode is filled in; sym keeps the 0 from the {} above.
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
}

void push_pointer_button(int x, int y, bool down, uint8_t button) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.type = event.type;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.button = button;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    SDL_PushEvent(&event);
}

void push_click(int x, int y) {
    push_pointer_button(x, y, true);
    push_pointer_button(x, y, false);
}

void reset_input() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    held_buttons = 0;
    take_pointer_event(nullptr);
}

uint16_t screen_pixel(int x, int y) {
    return *pixel_at(x, y);
}

std::vector<uint16_t> screen_pixels() {
    // Copies one unbroken block from pixel (0, 0), which relies on rows that follow each other
    // without padding.
    return {pixel_at(0, 0), pixel_at(0, 0) + SCREEN_WIDTH * SCREEN_HEIGHT};
}

std::string assets_dir() {
    return MANCALA_ASSETS_DIR;
}
