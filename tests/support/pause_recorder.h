// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Takes the place of the real sleep while alive and records every pause asked for. The idle
// slices between empty readings are counted apart, since they are not pauses of the game.
class pause_recorder {
  public:
    pause_recorder();
    ~pause_recorder();
    pause_recorder(const pause_recorder &) = delete;
    pause_recorder &operator=(const pause_recorder &) = delete;

    const std::vector<uint32_t> &pauses() const;
    uint64_t total_us() const;
    void clear();

    int idle_slices() const;
    // Runs after each idle slice, with the number of slices so far: where a test makes the
    // event come that the program is waiting for.
    void on_idle(std::function<void(int slices)> action);
};
