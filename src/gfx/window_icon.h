// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

constexpr int WINDOW_ICON_SIZE = 32;
constexpr int WINDOW_ICON_BYTES = WINDOW_ICON_SIZE * WINDOW_ICON_SIZE * 3;

// The desktop icon at the window's size, opaque RGB rows, drawn from the game's pictures.
extern const std::array<uint8_t, WINDOW_ICON_BYTES> WINDOW_ICON_RGB;

// Gives the desktop window its icon; must come before the video mode is set.
void set_window_icon();
