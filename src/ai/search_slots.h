// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// The search board's slot layout and sowing tables, and the stack of slots, for both forms of
// its rules (see search_board.h): the plain one and the lazy one.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "ai/search_board.h"
#include "game/game_state.h"
#include "game/rule_sets.h"

namespace search_detail {

constexpr int PIT_BYTES = 12;
constexpr int ROW_STONES_BYTE = 14; // plus the side
constexpr int SLOT_BYTES = sizeof(search_position);
constexpr int DIRECT_STONES = 32; // sowings of fewer stones are read whole from a table

static_assert(SLOT_BYTES == 16 && alignof(search_position) == 16 &&
                  offsetof(search_position, row_stones) == ROW_STONES_BYTE,
              "a slot is four aligned 32-bit words, or two 64-bit ones");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ || __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__,
              "the sowing words need a plain byte order");

// Stop j (1-based, within one lap) of a sowing by rules from byte start. Both rows run towards
// lower bytes in search order, so the pits form one ring of falling byte numbers; a store that is
// sown comes after byte 6 * side, the mover's row index 0. A lap that passes the emptied pit by
// is one stop short of it.
constexpr int sowing_stop(const rule_set &rules, int start, int j) {
    const int before_store = start % SEARCH_ROW_PITS;
    if (!rules.sows_own_store || j <= before_store)
        return (start - j + PIT_BYTES) % PIT_BYTES;
    if (j == before_store + 1)
        return SEARCH_STORE_BYTE + start / SEARCH_ROW_PITS;
    return (start - j + 1 + PIT_BYTES) % PIT_BYTES;
}

// The stops of one lap: every pit, the emptied one too unless laps pass it by, and the store.
constexpr int lap_stops(const rule_set &rules) {
    return PIT_BYTES - (rules.laps_skip_emptied_pit ? 1 : 0) + (rules.sows_own_store ? 1 : 0);
}

// A whole sowing is a few additions of machine words over the slot: two 8-byte words on a
// 64-bit machine, four 4-byte words on a 32-bit one. Each word carries the exact integer change
// of its bytes, borrows included, so the sums are right on either byte order as long as every
// count stays within 0..255 (SEARCH_MAX_STONES).
using sow_word = std::conditional_t<(sizeof(void *) >= 8), uint64_t, uint32_t>;
constexpr int WORD_BYTES = sizeof(sow_word);
constexpr int SLOT_WORDS = SLOT_BYTES / WORD_BYTES;
using slot_words = std::array<sow_word, SLOT_WORDS>;
// The same words as one vector value, so that the compiler keeps them in registers; without
// vector units it is plain word arithmetic.
using slot_vector = sow_word __attribute__((vector_size(SLOT_BYTES)));

inline slot_vector to_vector(const slot_words &words) {
    slot_vector vector;
    std::memcpy(&vector, &words, sizeof vector);
    return vector;
}

struct alignas(32) sow_step {
    slot_words words;
    uint32_t tail;    // the change of bytes 12..15 alone, as one 32-bit word of the same kind
    int8_t last;      // byte of the last stone, -1 for no stone
    int8_t chain;     // last where the rules may capture: a chain in the opponent's row, across in
                      // the mover's
    int8_t chain_end; // one past the row of chain
    int8_t side;      // the mover
    // The count of byte chain before the sowing from which the move captures there: a chain takes
    // the counts of the capture range from capture_from on, and as the sowing adds the same to
    // every byte from chain to chain_end (search_rules checks it), the same holds along the
    // chain; a capture across, whose range is one count, must find exactly capture_from. Then
    // what the sowing adds to the byte facing chain, negative for the emptied pit (across).
    int16_t capture_from;
    int16_t facing_gain;
};

using sow_table = std::array<std::array<sow_step, DIRECT_STONES>, PIT_BYTES>;

// Where byte place of a word of the given size sits in it, by the machine's byte order.
constexpr int byte_shift(int place, int word_bytes) {
    return 8 * (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? place : word_bytes - 1 - place);
}

template <typename WORD>
constexpr WORD word_change(const int (&change)[SLOT_BYTES], int first_byte) {
    WORD word = 0;
    for (int place = 0; place < static_cast<int>(sizeof(WORD)); ++place) {
        const int64_t byte = change[first_byte + place];
        word += static_cast<WORD>(static_cast<uint64_t>(byte) << byte_shift(place, sizeof(WORD)));
    }
    return word;
}

// Sows stone by stone once, at compile time, so the search only adds.
constexpr sow_table make_table(const rule_set &rules) {
    const int stops = lap_stops(rules);
    const bool captures_chain = rules.capture == capture_rule::chain_in_opponents_row;
    sow_table table{};
    for (int start = 0; start < PIT_BYTES; ++start) {
        const int side = start / SEARCH_ROW_PITS;
        for (int n = 0; n < DIRECT_STONES; ++n) {
            int change[SLOT_BYTES]{};
            change[start] -= n;
            change[ROW_STONES_BYTE + side] -= n;
            int last = -1;
            for (int stone = 0; stone < n; ++stone) {
                last = sowing_stop(rules, start, stone % stops + 1);
                ++change[last];
                if (last < PIT_BYTES)
                    ++change[ROW_STONES_BYTE + last / SEARCH_ROW_PITS];
            }
            sow_step &step = table[start][n];
            for (int w = 0; w < SLOT_WORDS; ++w)
                step.words[w] = word_change<sow_word>(change, w * WORD_BYTES);
            step.tail = word_change<uint32_t>(change, SEARCH_STORE_BYTE);
            step.side = static_cast<int8_t>(side);
            step.last = static_cast<int8_t>(last);
            const bool in_pits = last >= 0 && last < PIT_BYTES;
            const bool in_mover_row = in_pits && last / SEARCH_ROW_PITS == side;
            const bool chain = captures_chain ? in_pits && !in_mover_row : in_mover_row;
            step.chain = static_cast<int8_t>(chain ? last : -1);
            step.chain_end =
                static_cast<int8_t>(chain ? last - last % SEARCH_ROW_PITS + SEARCH_ROW_PITS : 0);
            step.capture_from =
                static_cast<int16_t>(chain ? rules.capture_least - change[last] : 0);
            step.facing_gain =
                static_cast<int16_t>(!captures_chain && chain ? change[PIT_BYTES - 1 - last] : 0);
        }
    }
    return table;
}

// The leaves read the counts of a capture chain from the parent's by capture_from.
constexpr bool chain_gains_are_uniform(const rule_set &rules, const sow_table &table) {
    for (int start = 0; start < PIT_BYTES; ++start) {
        const int side = start / SEARCH_ROW_PITS;
        for (int n = 0; n < DIRECT_STONES; ++n) {
            const sow_step &step = table[start][n];
            if (step.chain < 0)
                continue;
            for (int b = step.chain; b < step.chain_end; ++b) {
                int stones = -(b == start ? n : 0);
                for (int stone = 0; stone < n; ++stone)
                    stones += sowing_stop(rules, start, stone % lap_stops(rules) + 1) == b;
                if (stones != rules.capture_least - step.capture_from ||
                    b / SEARCH_ROW_PITS == side)
                    return false;
            }
        }
    }
    return true;
}

// A rule set as the search board plays it, the type its code is written over: the record, what
// follows from it, and the sowing tables built from it.
template <const rule_set &RULE_SET> struct search_rules {
    static constexpr const rule_set &SET = RULE_SET;
    static constexpr int STOPS = lap_stops(RULE_SET);
    // A last stone in the store (a step's last byte at SEARCH_STORE_BYTE or above) plays again.
    static constexpr bool EXTRA_TURNS = RULE_SET.store_gives_extra_turn;
    static constexpr bool CAPTURES_CHAIN = RULE_SET.capture == capture_rule::chain_in_opponents_row;
    // How many counts a capture takes, from capture_least on.
    static constexpr unsigned CAPTURE_SPAN =
        static_cast<unsigned>(RULE_SET.capture_most - RULE_SET.capture_least + 1);
    static constexpr sow_table TABLE = make_table(RULE_SET);

    static_assert(STOPS < DIRECT_STONES, "one full lap must be a direct step");
    static_assert(RULE_SET.sows_own_store || !RULE_SET.store_gives_extra_turn,
                  "a turn again needs a store that is sown");
    static_assert(RULE_SET.capture_least >= 1 && RULE_SET.capture_most >= RULE_SET.capture_least,
                  "a capture takes one count or more, and never an empty pit");
    static_assert(!CAPTURES_CHAIN || chain_gains_are_uniform(RULE_SET, TABLE),
                  "a chain gains the same in every pit");
    // The leaves bank the mover's own stone of a capture across as a single one.
    static_assert(CAPTURES_CHAIN || (RULE_SET.capture_least == 1 && CAPTURE_SPAN == 1),
                  "a capture across takes the last stone alone, from a pit that was empty");
};

// Calls search with the search_rules of the rule set that a game_rules value plays.
template <typename SEARCH> auto with_search_rules(int32_t rules, SEARCH search) {
    static_assert(ALL_RULES.size() == 2, "each rule set is searched by its own search_rules");
    if (&rule_set_of(rules) == &MANCALA_RULES)
        return search(search_rules<MANCALA_RULES>{});
    return search(search_rules<AWARI_RULES>{});
}

// The slot's type tells the compiler that it is aligned, so these are plain word moves.
inline slot_vector load_words(const search_position &slot) {
    slot_vector words;
    std::memcpy(&words, &slot, sizeof words);
    return words;
}

inline void store_words(search_position &slot, slot_vector words) {
    std::memcpy(&slot, &words, sizeof words);
}

inline void add_sowing(search_position &slot, const slot_words &change) {
    store_words(slot, load_words(slot) + to_vector(change));
}

inline search_position &current_slot() {
    return position_stack[stack_top];
}

// Sowings of many laps: the rest, plus whole laps by linearity. A lap adds a stone to every
// byte it stops at; the emptied pit loses the whole lap unless it is a stop itself.
template <typename RULES>
[[gnu::always_inline]] inline sow_step lap_step_of(int start, unsigned n) {
    constexpr int STOPS = RULES::STOPS;
    unsigned rest = n % STOPS;
    if (rest == 0)
        rest = STOPS;
    const sow_step &lap = RULES::TABLE[start][STOPS];
    const unsigned laps = (n - rest) / STOPS;
    sow_step step = RULES::TABLE[start][rest];
    for (int w = 0; w < SLOT_WORDS; ++w)
        step.words[w] += laps * lap.words[w];
    step.tail += laps * lap.tail;
    constexpr int START_STOPS = RULES::SET.laps_skip_emptied_pit ? 0 : 1;
    const auto lap_gain = [start](int b) { return b == start ? START_STOPS - STOPS : 1; };
    if (step.chain >= 0) {
        step.capture_from = static_cast<int16_t>(step.capture_from - laps * lap_gain(step.chain));
        const int facing = PIT_BYTES - 1 - step.chain;
        step.facing_gain = static_cast<int16_t>(step.facing_gain + laps * lap_gain(facing));
    }
    return step;
}

namespace plain {

[[gnu::always_inline]] inline void push_slot() {
    const int top = stack_top;
    assert(top >= 0 && top < SEARCH_MAX_DEPTH);
    // The slot below is reached from the new one, so that the compiler sees they are apart.
    search_position *const slot = &position_stack[top + 1];
    store_words(*slot, load_words(slot[-1]));
    stack_top = top + 1;
}

} // namespace plain

// The same in both forms.
[[gnu::always_inline]] inline void pop_slot() {
    assert(stack_top > 0);
    --stack_top;
}

namespace lazy {

// The slot on top is written out only when its moves are listed.
[[gnu::always_inline]] inline void push_slot() {
    assert(stack_top >= 0 && stack_top < SEARCH_MAX_DEPTH);
    ++stack_top;
}

} // namespace lazy

} // namespace search_detail
