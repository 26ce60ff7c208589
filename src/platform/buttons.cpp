// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "platform/buttons.h"

#include <SDL.h>

#include <array>
#include <cstring>

#include "platform/pause.h"
#include "platform/pointer.h"
#include "platform/quit_request.h"

button_mask held_buttons = 0;

static ticks_hook_fn ticks_hook = nullptr;

void set_ticks_hook(ticks_hook_fn hook) {
    ticks_hook = hook;
}

static constexpr uint32_t BUTTON_POLL_US = 100000;

struct key_binding {
    uint8_t scancode;
    int keysym;
    button_mask bit;
};

static constexpr std::array<key_binding, 12> KEY_TABLE = {{
    {103, SDLK_UP, BUTTON_UP},
    {106, SDLK_RIGHT, BUTTON_RIGHT},
    {108, SDLK_DOWN, BUTTON_DOWN},
    {105, SDLK_LEFT, BUTTON_LEFT},
    {57, SDLK_SPACE, BUTTON_SPACE},
    {29, SDLK_LCTRL, BUTTON_LCTRL},
    {56, SDLK_LALT, BUTTON_LALT},
    {42, SDLK_LSHIFT, BUTTON_LSHIFT},
    {1, SDLK_ESCAPE, BUTTON_ESCAPE},
    {28, SDLK_RETURN, BUTTON_RETURN},
    {15, SDLK_TAB, BUTTON_TAB},
    {14, SDLK_BACKSPACE, BUTTON_BACKSPACE},
}};

button_mask button_for_scancode(uint8_t scancode) {
    for (const auto &key : KEY_TABLE)
        if (key.scancode == scancode)
            return key.bit;
    return 0;
}

button_mask button_for_keysym(int keysym) {
    for (const auto &key : KEY_TABLE)
        if (key.keysym == keysym)
            return key.bit;
    return 0;
}

// The console and dummy back-ends hand over Linux key codes; the others their own numbers.
static bool driver_uses_linux_scancodes() {
    static int cached = -1;
    if (cached < 0) {
        char name[32];
        if (!SDL_VideoDriverName(name, sizeof name))
            return true;
        cached = std::strcmp(name, "fbcon") == 0 || std::strcmp(name, "dummy") == 0;
    }
    return cached != 0;
}

static button_mask button_for_event(const SDL_KeyboardEvent &key) {
    if (driver_uses_linux_scancodes())
        return button_for_scancode(key.keysym.scancode);
    return button_for_keysym(key.keysym.sym);
}

int read_buttons(button_sample *sample) {
    const uint32_t ticks_ms = ticks_hook ? ticks_hook() : SDL_GetTicks();
    const uint32_t time_us = ticks_ms * 1000u;

    // Deliberately one event per reading, so the mask lags the keys by the events still queued;
    // tests rely on it to have several keys held in one reading.
    SDL_Event event;
    const bool taken = SDL_PollEvent(&event) != 0;
    if (taken) {
        if (event.type == SDL_KEYDOWN)
            held_buttons |= button_for_event(event.key);
        else if (event.type == SDL_KEYUP)
            held_buttons &= ~button_for_event(event.key);
        else if (event.type == SDL_QUIT) // the window's close button
            request_quit();
    }
    take_pointer_event(taken ? &event : nullptr);
    check_quit_request();

    sample->mask = held_buttons;
    sample->time_us = time_us;
    return sample->mask != 0;
}

int wait_buttons(button_sample *sample) {
    while (!read_buttons(sample))
        pause_us(BUTTON_POLL_US);
    return 1;
}

// A held button is released only by an event, so the wait for it sleeps between events.
void wait_release() {
    button_sample sample;
    for (;;) {
        read_buttons(&sample);
        if (sample.mask == 0)
            return;
        wait_for_event();
    }
}

static bool event_queued() {
    SDL_PumpEvents();
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) != 0;
}

void wait_for_event() {
    for (uint32_t waited_us = 0; waited_us < IDLE_WAIT_LIMIT_US; waited_us += IDLE_SLICE_US) {
        if (event_queued())
            return;
        idle_us(IDLE_SLICE_US);
    }
}

void take_quit_event() {
    SDL_PumpEvents();
    SDL_Event event;
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUITMASK) > 0)
        request_quit();
}
