#pragma once

#include <cstdint>

// Every wait of the program goes through here, so tests can count and sum them without sleeping.
void pause_us(uint32_t duration_us);

// Replaces the real sleep; nullptr puts it back.
using pause_hook_fn = void (*)(uint32_t duration_us);
void set_pause_hook(pause_hook_fn hook);
