#pragma once

#include <vector>

#include "ai/search_signature.h"

// Positions beside the bench ones, so that a speed-up is not tuned to six boards: games of both
// rule sets from every opening the settings allow, played some random moves into the game by the
// live rules. The same list on every machine and every run.
std::vector<bench_position> make_held_out_positions();
