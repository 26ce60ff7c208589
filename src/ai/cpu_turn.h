// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

constexpr uint32_t CPU_PAUSE_US = 1500000;

// The computer plays one move for the side to move. Returns 1 when it moved.
int cpu_turn();
// Screen column of the pit the search picks for the side to move.
int choose_cpu_move();
