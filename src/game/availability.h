// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// Whether side may play pit (a pit of its own row) under either rule set.
bool pit_is_playable(int side, int pit);
// True when the game is over or the side to move has no playable pit.
int no_move_available();
// Stones in the six pits of the row that side owns.
int row_stones(int side);
