// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// Adds the stones left on the board to the stores; the pits keep them.
void final_count();
// The main loop's end-of-game step, run on every pass on which no move is available.
void finish_game();
