// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "support/pause_recorder.h"

#include "platform/pause.h"

// Gathers pauses and idle slices through two hooks that are plain functions and carry no object,
// so the records live in statics shared by every pause_recorder. Constructing one clears them;
// with two alive at once the records would mix, and the first to end would take the hooks from
// both.
static std::vector<uint32_t> recorded;
static int idle_count = 0;
static std::function<void(int)> idle_action;

static void record_pause(uint32_t duration_us) {
    recorded.push_back(duration_us);
}

static void record_idle(uint32_t) {
    ++idle_count;
    if (idle_action)
        idle_action(idle_count);
}

pause_recorder::pause_recorder() {
    recorded.clear();
    idle_count = 0;
    idle_action = nullptr;
    set_pause_hook(record_pause);
    set_idle_hook(record_idle);
}

pause_recorder::~pause_recorder() {
    set_pause_hook(nullptr);
    set_idle_hook(nullptr);
    idle_action = nullptr;
}

const std::vector<uint32_t> &pause_recorder::pauses() const {
    return recorded;
}

uint64_t pause_recorder::total_us() const {
    // 32 bits of microseconds would wrap after about 4295 seconds.
    uint64_t total = 0;
    for (uint32_t p : recorded)
        total += p;
    return total;
}

void pause_recorder::clear() {
    recorded.clear();
}

int pause_recorder::idle_slices() const {
    return idle_count;
}

void pause_recorder::on_idle(std::function<void(int slices)> action) {
    idle_action = std::move(action);
}
