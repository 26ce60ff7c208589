#pragma once

#include <cstdint>
#include <vector>

// Takes the place of the real sleep while alive and records every pause asked for.
class pause_recorder {
  public:
    pause_recorder();
    ~pause_recorder();
    pause_recorder(const pause_recorder &) = delete;
    pause_recorder &operator=(const pause_recorder &) = delete;

    const std::vector<uint32_t> &pauses() const;
    uint64_t total_us() const;
    void clear();
};
