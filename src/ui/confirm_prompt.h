// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// Asks "press B to confirm !" over the menu. BUTTON_LALT quits the program; anything else
// returns 0 with nothing changed.
int confirm_prompt();
