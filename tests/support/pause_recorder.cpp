#include "support/pause_recorder.h"

#include "platform/pause.h"

static std::vector<uint32_t> recorded;

static void record_pause(uint32_t duration_us) {
    recorded.push_back(duration_us);
}

pause_recorder::pause_recorder() {
    recorded.clear();
    set_pause_hook(record_pause);
}

pause_recorder::~pause_recorder() {
    set_pause_hook(nullptr);
}

const std::vector<uint32_t> &pause_recorder::pauses() const {
    return recorded;
}

uint64_t pause_recorder::total_us() const {
    uint64_t total = 0;
    for (uint32_t p : recorded)
        total += p;
    return total;
}

void pause_recorder::clear() {
    recorded.clear();
}
