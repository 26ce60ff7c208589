// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// The side to move plays the pit under its cursor by the rule set in force. Returns 1 when a
// move was made; a game over, a side without a playable pit or a pit the rules refuse, 0.
int play_selected_pit();
