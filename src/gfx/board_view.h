// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

void draw_board();
void draw_status();
void draw_game();
void draw_stones(int x, int y, int n);
void draw_arrow(int x, int y, int which);
