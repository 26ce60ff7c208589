#include "platform/pause.h"

#include <time.h>

#include <cerrno>

#include "platform/quit_request.h"

static pause_hook_fn pause_hook = nullptr;

// A quit signal cuts the sleep short; one that lands just before a sleep starts waits at most
// this long to be seen.
static constexpr uint32_t PAUSE_SLICE_US = 100000;

void set_pause_hook(pause_hook_fn hook) {
    pause_hook = hook;
}

void pause_us(uint32_t duration_us) {
    check_quit_request();
    if (pause_hook) {
        pause_hook(duration_us);
        return;
    }
    while (duration_us > 0) {
        const uint32_t slice_us = duration_us < PAUSE_SLICE_US ? duration_us : PAUSE_SLICE_US;
        duration_us -= slice_us;
        timespec left{0, static_cast<long>(slice_us) * 1000};
        while (nanosleep(&left, &left) != 0 && errno == EINTR)
            check_quit_request();
        check_quit_request();
    }
}
