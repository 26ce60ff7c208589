// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// Connects the calls the lower floors make upwards, which they cannot include: a quit request
// (a signal, the window's close button) ends the game as a confirmed "Exit" does, and the rules
// draw the board after every animated step. main does it once, before the screen opens.
void install_upward_hooks();
