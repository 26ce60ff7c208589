// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// The side to move plays the pit under its cursor under the Awari rules, animated.
// Returns 1 when the move was made, 0 when it was refused (nothing changed).
int awari_move();
