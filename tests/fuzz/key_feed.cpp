// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "key_feed.h"

#include <SDL.h>

#include <array>
#include <cstdlib>

#include "app/upward_hooks.h"
#include "gfx/screen.h"
#include "platform/buttons.h"
#include "platform/pause.h"
#include "platform/quit_request.h"
#include "support/key_codes.h"

std::jmp_buf feed_input_end;

static const uint8_t *feed_data = nullptr;
static size_t feed_size = 0;
static size_t feed_next = 0;
static uint32_t feed_now_ms = 0;
static feed_check_fn feed_check = nullptr;

// The twelve buttons by their Linux key codes, then one key the game does not know (F1).
static constexpr std::array<uint8_t, 13> FEED_SCANCODES = {
    KEY_UP,        KEY_RIGHT, KEY_DOWN,  KEY_LEFT, KEY_SPACE,     KEY_LEFTCTRL, KEY_LEFTALT,
    KEY_LEFTSHIFT, KEY_ESC,   KEY_ENTER, KEY_TAB,  KEY_BACKSPACE, KEY_F1};

// A byte: bits 0-3 a key (13 to 15: no event), bit 4 pressed or released, bits 5-7 the time
// since the last reading in steps of 40 ms, which straddle the 150 ms and 200 ms repeat windows.
static uint32_t feed_ticks_ms() {
    if (feed_check)
        feed_check();
    if (feed_next >= feed_size) {
        request_quit();
        return feed_now_ms;
    }
    const uint8_t byte = feed_data[feed_next++];
    feed_now_ms += 40u * (byte >> 5);
    const unsigned key = byte & 0x0F;
    if (key < FEED_SCANCODES.size()) {
        SDL_Event event{};
        const bool down = byte & 0x10;
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.type = event.type;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = FEED_SCANCODES[key];
        SDL_PushEvent(&event);
    }
    return feed_now_ms;
}

static void feed_pause(uint32_t duration_us) {
    feed_now_ms += duration_us / 1000;
}

[[noreturn]] static void end_fed_input() {
    std::longjmp(feed_input_end, 1);
}

// Linked with -Wl,--wrap=_Z12quit_programi: every call of quit_program(int) from the menu, the
// prompt and the help viewer lands here instead of ending the fuzzer.
extern "C" [[noreturn]] void __wrap__Z12quit_programi(int) {
    end_fed_input();
}

void open_fed_display(feed_check_fn check) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    install_upward_hooks();
    if (!open_screen())
        std::abort();
    set_ticks_hook(feed_ticks_ms);
    set_pause_hook(feed_pause);
    // The waits between empty readings pass mocked time too, never real time.
    set_idle_hook(feed_pause);
    set_quit_action(end_fed_input);
    feed_check = check;
}

void start_feed(const uint8_t *data, size_t size) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    held_buttons = 0;
    quit_request_pending = 0;
    feed_data = data;
    feed_size = size;
    feed_next = 0;
}
