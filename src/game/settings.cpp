// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "game/settings.h"

// Walks the SETTINGS table through its member pointers; defaults must be set before take_effect
// runs, or it receives zeros.
void set_default_settings() {
    for (const setting &s : SETTINGS)
        game_state.*s.field = s.default_value;
}

void put_settings_to_work() {
    for (const setting &s : SETTINGS)
        if (s.take_effect)
            s.take_effect(game_state.*s.field);
}
