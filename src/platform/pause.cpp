// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "platform/pause.h"

#include <time.h>

#include <cerrno>

#include "platform/quit_request.h"

static pause_hook_fn pause_hook = nullptr;
static pause_hook_fn idle_hook = nullptr;

// A quit signal cuts the sleep short; one that lands just before a sleep starts waits at most
// this long to be seen.
static constexpr uint32_t SLEEP_SLICE_US = 100000;

void set_pause_hook(pause_hook_fn hook) {
    pause_hook = hook;
}

void set_idle_hook(pause_hook_fn hook) {
    idle_hook = hook;
}

static void sleep_us(uint32_t duration_us) {
    while (duration_us > 0) {
        const uint32_t slice_us = duration_us < SLEEP_SLICE_US ? duration_us : SLEEP_SLICE_US;
        duration_us -= slice_us;
        timespec left{0, static_cast<long>(slice_us) * 1000};
        // Not nanosleep: musl passes it one buffer for the request and what is left, and
        // qemu's user mode (before its fix 2bf4854e79) fills that with garbage when a signal
        // lands just before the sleep, so the restarted sleep could last for ever.
        while (clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR)
            check_quit_request();
        check_quit_request();
    }
}

static void wait_us(pause_hook_fn hook, uint32_t duration_us) {
    if (hook)
        hook(duration_us);
    else
        sleep_us(duration_us);
}

void pause_us(uint32_t duration_us) {
    look_for_quit_request();
    wait_us(pause_hook, duration_us);
}

// Between readings the input itself was just looked at: only the signals remain to be seen.
void idle_us(uint32_t duration_us) {
    check_quit_request();
    wait_us(idle_hook, duration_us);
}
