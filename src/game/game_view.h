// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

constexpr uint32_t SOW_DELAY_US = 300000;

// The rules show the board through these so that they build without the display code.
// main installs them (app/upward_hooks.cpp) before the screen opens; unset, nothing is drawn.
extern void (*game_view_step)(); // draw the game and present it
extern void (*game_view_draw)(); // draw the game without presenting it

// One animated step of a move: the board drawn and shown, then SOW_DELAY_US.
void show_move_step();
// The board drawn without being presented.
void draw_game_view();
