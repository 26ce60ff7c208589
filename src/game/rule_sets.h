// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// What sets the two rule sets apart, as data: one record each, which the live moves and the
// search board read their rules from.

#include <array>
#include <cstdint>

#include "game/game_state.h"

// How the last stone of a move takes stones, once it is sown.
enum class capture_rule : int8_t {
    // The pit of the last stone, in the opponent's row, then each pit before it back the way
    // the stones came, for as long as the pit lies in that row and holds a count of the range.
    chain_in_opponents_row,
    // The pit of the last stone, in the mover's row, when it holds a count of the range and the
    // pit facing it is not empty: both pits go to the mover's store.
    across_from_own_row,
};

struct rule_set {
    int32_t game_rules;          // the value that plays it
    bool sows_own_store;         // the mover's store is a stop of the sowing (never the other)
    bool store_gives_extra_turn; // a last stone in the store lets the mover play again
    bool laps_skip_emptied_pit;  // a sowing that comes round again passes the emptied pit by
    capture_rule capture;
    // The counts, both included, that a pit holds once sown for a capture to take it.
    int8_t capture_least;
    int8_t capture_most;
};

inline constexpr rule_set AWARI_RULES = [] {
    rule_set set{};
    set.game_rules = RULES_AWARI;
    set.laps_skip_emptied_pit = true;
    set.capture = capture_rule::chain_in_opponents_row;
    set.capture_least = 2;
    set.capture_most = 3;
    return set;
}();

inline constexpr rule_set MANCALA_RULES = [] {
    rule_set set{};
    set.game_rules = RULES_MANCALA;
    set.sows_own_store = true;
    set.store_gives_extra_turn = true;
    set.capture = capture_rule::across_from_own_row;
    set.capture_least = 1; // the last stone, alone in a pit that was empty
    set.capture_most = 1;
    return set;
}();

// The game_rules value of every rule set, for whatever plays or checks each in turn.
inline constexpr std::array<int32_t, 2> ALL_RULES = {AWARI_RULES.game_rules,
                                                     MANCALA_RULES.game_rules};

// The rule set a game_rules value plays: any value but Awari's plays Mancala.
constexpr const rule_set &rule_set_of(int32_t rules) {
    return rules == RULES_AWARI ? AWARI_RULES : MANCALA_RULES;
}

constexpr bool in_capture_range(const rule_set &set, int stones) {
    return stones >= set.capture_least && stones <= set.capture_most;
}
