// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/save_places.h"

// Puts the places a test chose back to the own folder's when it ends.
struct save_places_guard {
    explicit save_places_guard(const save_places &places) { save_places_in_use = places; }
    ~save_places_guard() { save_places_in_use = save_places{}; }
    save_places_guard(const save_places_guard &) = delete;
    save_places_guard &operator=(const save_places_guard &) = delete;
};
