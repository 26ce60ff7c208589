// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// The keys the tests press, by their Linux input key codes (KEY_UP, KEY_LEFTCTRL, KEY_ENTER...):
// the scancodes the device's console delivers, which the game's key table reads there and under
// SDL's dummy back-end.
#include <linux/input-event-codes.h>
