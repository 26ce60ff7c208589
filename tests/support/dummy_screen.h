// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Opens the real 320x240 surface on SDL's dummy back-end, once per test process.
void open_test_screen();
// Queues a key event with a Linux key code, as the device's console delivers it.
void push_key(uint8_t scancode, bool down);
// Queues a press (or a release) of a pointer button at (x, y) of the window; SDL numbers the
// buttons from 1, the main one.
void push_pointer_button(int x, int y, bool down, uint8_t button = 1);
// A press of the main button at (x, y) and its release.
void push_click(int x, int y);
// Empties the event queue and forgets held buttons and a pointer's press.
void reset_input();
uint16_t screen_pixel(int x, int y);
// Every pixel of the screen as it is now, row after row.
std::vector<uint16_t> screen_pixels();
// Folder of the game's pictures and texts in the source tree.
std::string assets_dir();
