// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <vector>

#include "ai/reference/search_signature.h"

// The rule set of a game_rules value in the names and listings of positions: "awari" or
// "mancala".
const char *rules_label(int32_t rules);

// Positions beside the bench ones, so that a speed-up is not tuned to six boards: games of both
// rule sets from every opening the settings allow, played some random moves into the game by the
// live rules. The same list on every machine and every run.
std::vector<bench_position> make_held_out_positions();

// Positions of count moves met in games of both rule sets from the openings of 4 to 8 stones,
// each move one of the mover's playable pits at random, named reachable_0, reachable_1, ...: the
// same list on every machine, and a longer list begins with a shorter one.
std::vector<bench_position> make_reachable_positions(int count);
