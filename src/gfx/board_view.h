// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/pointer.h"

void draw_board();
void draw_status();
void draw_game();
// draw_game as present_frame takes it; it reads game_state and nothing else.
void draw_game_frame(const void *);
void draw_stones(int x, int y, int n);
void draw_arrow(int x, int y, int which);

// The pit whose cell holds point, as its side and the cursor column it lies under; false when
// the point is on no pit.
bool pit_at(screen_point point, int *side, int *column);
