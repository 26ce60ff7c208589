// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "held_out_positions.h"

#include <cstdio>
#include <deque>
#include <random>
#include <string>

#include "game/availability.h"
#include "game/selected_pit.h"
#include "game/game_state.h"
#include "game/rule_sets.h"
#include "platform/pause.h"

namespace {

constexpr int HELD_OUT_MIN_STONES = 4;
constexpr int HELD_OUT_MAX_STONES = 8;
// Moves into the game of the positions kept from each opening. The openings of more stones are
// the biggest trees the settings give.
constexpr int HELD_OUT_MOVES[] = {0, 3, 8, 14};
constexpr int REACHABLE_GAME_MOVES = 200;

void no_pause(uint32_t) {}

// The names live as long as the program; a deque never moves what it holds.
const char *keep_name(const std::string &name) {
    static std::deque<std::string> names;
    names.push_back(name);
    return names.back().c_str();
}

} // namespace

const char *rules_label(int32_t rules) {
    return rules == RULES_AWARI ? "awari" : "mancala";
}

std::vector<bench_position> make_held_out_positions() {
    // std::mt19937's sequence is fixed by the standard, and only its raw output is used, so the
    // list is the same on both CPUs.
    std::mt19937 random(20240611u);
    const game_record saved = game_state;
    set_pause_hook(no_pause);
    std::vector<bench_position> positions;
    for (const int32_t rules : ALL_RULES) {
        for (int stones = HELD_OUT_MIN_STONES; stones <= HELD_OUT_MAX_STONES; ++stones) {
            for (const int moves : HELD_OUT_MOVES) {
                if (moves == 0 && stones == 4)
                    continue; // a bench position
                game_state = {};
                game_state.game_rules = rules;
                game_state.init_stones = stones;
                new_game();
                for (int played = 0; played < moves && !no_move_available();) {
                    const int side = game_state.side_to_move;
                    game_state.cursor[side] = static_cast<int32_t>(random() % ROW_PITS);
                    played += play_selected_pit();
                }
                if (no_move_available())
                    continue;
                char name[64];
                std::snprintf(name, sizeof name, "held_out_%s_%d_stones_%d_moves",
                              rules_label(rules), stones, moves);
                positions.push_back(
                    {keep_name(name), rules, game_state.side_to_move, game_state.pits});
            }
        }
    }
    set_pause_hook(nullptr);
    game_state = saved;
    return positions;
}

std::vector<bench_position> make_reachable_positions(int count) {
    std::mt19937 random(19u);
    const game_record saved = game_state;
    set_pause_hook(no_pause);
    std::vector<bench_position> positions;
    for (int game = 0; static_cast<int>(positions.size()) < count; ++game) {
        game_state = {};
        game_state.game_rules = ALL_RULES[game % ALL_RULES.size()];
        game_state.init_stones = HELD_OUT_MIN_STONES + game / 2 % 5;
        new_game();
        // A few stones can chase each other round the board for ever.
        for (int move = 0; move < REACHABLE_GAME_MOVES && !no_move_available() &&
                           static_cast<int>(positions.size()) < count;
             ++move) {
            const std::string name = "reachable_" + std::to_string(positions.size());
            positions.push_back(
                {keep_name(name), game_state.game_rules, game_state.side_to_move, game_state.pits});
            const int side = game_state.side_to_move;
            do
                game_state.cursor[side] = static_cast<int32_t>(random() % ROW_PITS);
            while (!play_selected_pit());
        }
    }
    set_pause_hook(nullptr);
    game_state = saved;
    return positions;
}
