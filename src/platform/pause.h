// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// Every wait of the program goes through here, so tests can count and sum them without sleeping.
void pause_us(uint32_t duration_us);

// Replaces the real sleep; nullptr puts it back.
using pause_hook_fn = void (*)(uint32_t duration_us);
void set_pause_hook(pause_hook_fn hook);

// The short sleeps between readings while the program waits for input. They are not pauses of
// the game, so they have a hook of their own and never show in the counted pauses.
void idle_us(uint32_t duration_us);
void set_idle_hook(pause_hook_fn hook);
