#include "platform/pause.h"

#include <unistd.h>

static pause_hook_fn pause_hook = nullptr;

void set_pause_hook(pause_hook_fn hook) {
    pause_hook = hook;
}

void pause_us(uint32_t duration_us) {
    if (pause_hook) {
        pause_hook(duration_us);
        return;
    }
    // usleep may refuse a full second or more on some C libraries.
    while (duration_us >= 1000000) {
        sleep(1);
        duration_us -= 1000000;
    }
    if (duration_us)
        usleep(duration_us);
}
