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

namespace search_detail {

constexpr int PIT_BYTES = 12;
constexpr int ROW_STONES_BYTE = 14; // plus the side
constexpr int SLOT_BYTES = sizeof(search_position);
constexpr int AWARI_STOPS = 11;   // every pit but the emptied one
constexpr int MANCALA_STOPS = 13; // every pit and the mover's store
constexpr int DIRECT_STONES = 32; // sowings of fewer stones are read whole from a table

static_assert(SLOT_BYTES == 16 && alignof(search_position) == 16 &&
                  offsetof(search_position, row_stones) == ROW_STONES_BYTE,
              "a slot is four aligned 32-bit words, or two 64-bit ones");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ || __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__,
              "the sowing words need a plain byte order");

// Stop j (1-based, within one lap) of a sowing from byte start. Both rows run towards lower
// bytes in search order, so the pits form one ring of falling byte numbers; Mancala puts the
// mover's store after byte 6 * side, the mover's row index 0.
constexpr int awari_stop(int start, int j) {
    return (start - j + PIT_BYTES) % PIT_BYTES;
}

constexpr int mancala_stop(int start, int j) {
    const int side = start / SEARCH_ROW_PITS;
    const int before_store = start - SEARCH_ROW_PITS * side;
    if (j <= before_store)
        return start - j;
    if (j == before_store + 1)
        return SEARCH_STORE_BYTE + side;
    return (start - j + 1 + PIT_BYTES) % PIT_BYTES;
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
    int8_t chain;     // Awari: last when it lies in the opponent's row; Mancala: in the mover's row
    int8_t chain_end; // one past the row of chain
    int8_t side;      // the mover
    // The count of byte chain before the sowing from which the move captures there: Awari takes
    // capture_from and capture_from + 1, and as the sowing adds the same to every byte from
    // chain to chain_end (make_table checks it), the same holds along the chain; Mancala's last
    // stone must find exactly capture_from. Then what the sowing adds to the byte facing
    // chain, negative for the emptied pit (Mancala).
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
template <int STOPS, int (*STOP)(int, int), bool MANCALA> constexpr sow_table make_table() {
    static_assert(STOPS < DIRECT_STONES, "one full lap must be a direct step");
    sow_table table{};
    for (int start = 0; start < PIT_BYTES; ++start) {
        const int side = start / SEARCH_ROW_PITS;
        for (int n = 0; n < DIRECT_STONES; ++n) {
            int change[SLOT_BYTES]{};
            change[start] -= n;
            change[ROW_STONES_BYTE + side] -= n;
            int last = -1;
            for (int stone = 0; stone < n; ++stone) {
                last = STOP(start, stone % STOPS + 1);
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
            const bool chain = MANCALA ? in_mover_row : in_pits && !in_mover_row;
            step.chain = static_cast<int8_t>(chain ? last : -1);
            step.chain_end =
                static_cast<int8_t>(chain ? last - last % SEARCH_ROW_PITS + SEARCH_ROW_PITS : 0);
            // Awari captures 2 or 3 stones after the sowing, Mancala's lone stone is 1.
            step.capture_from = static_cast<int16_t>(chain ? (MANCALA ? 1 : 2) - change[last] : 0);
            step.facing_gain =
                static_cast<int16_t>(MANCALA && chain ? change[PIT_BYTES - 1 - last] : 0);
        }
    }
    return table;
}

// The leaves read the counts of an Awari capture chain from the parent's by capture_from.
constexpr bool chain_gains_are_uniform(const sow_table &table) {
    for (int start = 0; start < PIT_BYTES; ++start) {
        const int side = start / SEARCH_ROW_PITS;
        for (int n = 0; n < DIRECT_STONES; ++n) {
            const sow_step &step = table[start][n];
            if (step.chain < 0)
                continue;
            for (int b = step.chain; b < step.chain_end; ++b) {
                int stones = -(b == start ? n : 0);
                for (int stone = 0; stone < n; ++stone)
                    stones += awari_stop(start, stone % AWARI_STOPS + 1) == b;
                if (stones != 2 - step.capture_from || b / SEARCH_ROW_PITS == side)
                    return false;
            }
        }
    }
    return true;
}

inline constexpr sow_table AWARI_TABLE = make_table<AWARI_STOPS, awari_stop, false>();
inline constexpr sow_table MANCALA_TABLE = make_table<MANCALA_STOPS, mancala_stop, true>();
static_assert(chain_gains_are_uniform(AWARI_TABLE), "an Awari chain gains the same in every pit");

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
// byte it stops at; the emptied pit loses the whole lap unless it is a stop itself (Mancala).
template <int STOPS>
[[gnu::always_inline]] inline sow_step lap_step_of(const sow_table &table, int start, unsigned n) {
    unsigned rest = n % STOPS;
    if (rest == 0)
        rest = STOPS;
    const sow_step &lap = table[start][STOPS];
    const unsigned laps = (n - rest) / STOPS;
    sow_step step = table[start][rest];
    for (int w = 0; w < SLOT_WORDS; ++w)
        step.words[w] += laps * lap.words[w];
    step.tail += laps * lap.tail;
    constexpr int START_STOPS = STOPS == MANCALA_STOPS ? 1 : 0;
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
