// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A 320x240 screen in RGB888 as grabbed.
using screen_image = std::vector<uint8_t>;

enum grab_result { GRAB_TAKEN, GRAB_NOT_YET, GRAB_SIDE_GONE };
using screen_grab = std::function<grab_result(screen_image &)>;

constexpr int GRAB_INTERVAL_MS = 40;

// Grabs until the screen differs from previous (any picture when previous is empty), then until
// it has stayed the same for quiet_ms; a black screen is a passing frame, never a settled one.
// Says what went wrong in failure when it gives up.
bool wait_for_settled_screen(const screen_grab &grab, const screen_image &previous, int quiet_ms,
                             int change_timeout_ms, int settle_timeout_ms, screen_image &settled,
                             std::string &failure);
