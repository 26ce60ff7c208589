// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "e2e/settled_screen.h"

#include <chrono>
#include <thread>

// Polls a grab function in two phases: first until a picture differs from the previous one, then
// until the picture has held still long enough and is not black. Each phase has its own timeout,
// and a side that is gone ends either at once. The steady clock keeps the waits independent of
// changes to the system time.
static bool all_black(const screen_image &screen) {
    for (uint8_t value : screen)
        if (value >= 8)
            return false;
    return true;
}

static int elapsed_ms(std::chrono::steady_clock::time_point since) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - since)
                                .count());
}

static void pause_between_grabs() {
    std::this_thread::sleep_for(std::chrono::milliseconds(GRAB_INTERVAL_MS));
}

bool wait_for_settled_screen(const screen_grab &grab, const screen_image &previous, int quiet_ms,
                             int change_timeout_ms, int settle_timeout_ms, screen_image &settled,
                             std::string &failure) {
    const auto start = std::chrono::steady_clock::now();
    screen_image current;
    for (;;) {
        const grab_result result = grab(current);
        if (result == GRAB_SIDE_GONE) {
            failure = "it stopped answering";
            return false;
        }
        if (result == GRAB_TAKEN && current != previous)
            break;
        // Tested after the grab, so even a timeout of 0 allows one attempt.
        if (elapsed_ms(start) > change_timeout_ms) {
            failure =
                "the screen did not change within " + std::to_string(change_timeout_ms) + " ms";
            return false;
        }
        pause_between_grabs();
    }
    const auto settle_start = std::chrono::steady_clock::now();
    auto same_since = settle_start;
    screen_image next;
    for (;;) {
        pause_between_grabs();
        const grab_result result = grab(next);
        if (result == GRAB_SIDE_GONE) {
            failure = "it stopped answering";
            return false;
        }
        // A grab that is not ready counts as no change, so the quiet time runs on.
        if (result == GRAB_TAKEN && next != current) {
            current = next;
            // A change restarts the quiet time: with quiet_ms 200 and a change at 120 ms, the
            // earliest success is at 320 ms.
            same_since = std::chrono::steady_clock::now();
        } else if (elapsed_ms(same_since) >= quiet_ms && !all_black(current)) {
            settled = current;
            return true;
        }
        // Also ends the wait for a screen that stays black.
        if (elapsed_ms(settle_start) > settle_timeout_ms) {
            failure =
                "the screen did not settle within " + std::to_string(settle_timeout_ms) + " ms";
            return false;
        }
    }
}
