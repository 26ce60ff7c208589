// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// Valuing a position of the search board, in the plain form and the lazy one.

#include "ai/search_moves.h"

namespace search_detail {

// A store byte holds a gain since the root, never negative and, as the board holds at most
// SEARCH_MAX_STONES, never past 255: it is read unsigned.
inline int store_of(const search_position &slot, int side) {
    return static_cast<uint8_t>(slot.counts[SEARCH_STORE_BYTE + side]);
}

inline int32_t score(const search_position &slot, int side) {
    const int32_t south_ahead = store_of(slot, SOUTH) - store_of(slot, NORTH);
    return side == SOUTH ? south_ahead : -south_ahead;
}

// The end of a game inside the search. Each side banks its own row, unlike the live final
// count: deliberate (docs/quirks.md).
inline int32_t bank_rows_and_score(search_position &slot, int side) {
    for (const int row : {SOUTH, NORTH})
        take_stones(slot, row, row, slot.row_stones[row]);
    std::fill_n(slot.counts.begin(), PIT_BYTES, 0);
    return score(slot, side);
}

// The value for side of slot, its rows banked into it when the game has ended.
inline int32_t value_of_slot(search_position &slot, int side) {
    if (slot.row_stones[SOUTH] == 0 || slot.row_stones[NORTH] == 0)
        return bank_rows_and_score(slot, side);
    return score(slot, side);
}

namespace plain {

[[gnu::always_inline]] inline int32_t evaluate(int side) {
    return value_of_slot(current_slot(), side);
}

} // namespace plain

inline uint32_t load_tail(const search_position &slot) {
    uint32_t tail;
    std::memcpy(&tail, slot.counts.data() + SEARCH_STORE_BYTE, sizeof tail);
    return tail;
}

// Byte 12 + place of a slot, from its last word.
inline unsigned tail_byte(uint32_t tail, int place) {
    return (tail >> byte_shift(place, sizeof tail)) & 0xff;
}

constexpr uint32_t tail_stones(unsigned stones, int place) {
    return static_cast<uint32_t>(stones) << byte_shift(place, sizeof(uint32_t));
}

// The change of the last word, by the mover: for each stone taken from the opponent's row into
// the mover's store, and for the mover's own stone banked with them in a capture across.
constexpr int TAIL_STORE = 0;
constexpr int TAIL_ROW = ROW_STONES_BYTE - SEARCH_STORE_BYTE;
constexpr std::array<uint32_t, 2> TAKEN_STONE = {
    tail_stones(1, TAIL_STORE + SOUTH) - tail_stones(1, TAIL_ROW + NORTH),
    tail_stones(1, TAIL_STORE + NORTH) - tail_stones(1, TAIL_ROW + SOUTH)};
constexpr std::array<uint32_t, 2> BANKED_OWN_STONE = {
    tail_stones(1, TAIL_STORE + SOUTH) - tail_stones(1, TAIL_ROW + SOUTH),
    tail_stones(1, TAIL_STORE + NORTH) - tail_stones(1, TAIL_ROW + NORTH)};
static_assert(SOUTH == 0 && NORTH == 1, "indexed by side");

// The slot that step writes out above below, and its value: what a fast value must equal.
template <typename RULES>
inline search_position slot_written_out(const search_position &below, const sow_step &step) {
    std::array<search_position, 2> slots = {below, below};
    write_out_step<RULES>(&slots[1], step);
    return slots[1];
}

template <typename RULES>
inline int32_t value_written_out(const search_position &below, const sow_step &step, int side) {
    search_position slot = slot_written_out<RULES>(below, step);
    return value_of_slot(slot, side);
}

// The value for side of its own pending move, from the slot below and the step alone, as
// plain::evaluate would find it on the slot written out (debug builds check it). No byte goes past
// 255 (SEARCH_MAX_STONES), so the word's sums carry nothing from one byte into the next.
template <typename RULES>
[[gnu::always_inline]] inline int32_t evaluate_pending(const search_position &below,
                                                       const sow_step &step, int side) {
    constexpr int STORE = TAIL_STORE;
    constexpr int ROW = TAIL_ROW;
    uint32_t tail = load_tail(below) + step.tail;
    int pit = step.chain;
    if (RULES::CAPTURES_CHAIN && pit >= 0) {
        // Counts before the sowing: no byte of a slot goes past 255, so the sums are exact.
        constexpr unsigned LEAST = RULES::SET.capture_least;
        unsigned above_from = static_cast<uint8_t>(below.counts[pit]) - step.capture_from;
        if (above_from < RULES::CAPTURE_SPAN) {
            unsigned taken = 0;
            do {
                taken += above_from + LEAST;
                if (++pit >= step.chain_end)
                    break;
                above_from = static_cast<uint8_t>(below.counts[pit]) - step.capture_from;
            } while (above_from < RULES::CAPTURE_SPAN);
            tail += taken * TAKEN_STONE[side];
        }
    } else if (!RULES::CAPTURES_CHAIN && pit >= 0 &&
               static_cast<uint8_t>(below.counts[pit]) == step.capture_from) {
        const unsigned across =
            static_cast<uint8_t>(below.counts[PIT_BYTES - 1 - pit]) + step.facing_gain;
        if (across != 0)
            tail += across * TAKEN_STONE[side] + BANKED_OWN_STONE[side];
    }
    int south_store = static_cast<int>(tail_byte(tail, STORE + SOUTH));
    int north_store = static_cast<int>(tail_byte(tail, STORE + NORTH));
    if ((tail & tail_stones(0xff, ROW + SOUTH)) == 0 ||
        (tail & tail_stones(0xff, ROW + NORTH)) == 0) {
        south_store += static_cast<int>(tail_byte(tail, ROW + SOUTH));
        north_store += static_cast<int>(tail_byte(tail, ROW + NORTH));
    }
    // Negated for North without a branch.
    static_assert(1 - 2 * SOUTH == 1 && 1 - 2 * NORTH == -1, "the sign of each side");
    const int32_t value = (south_store - north_store) * (1 - 2 * side);
    assert(value == value_written_out<RULES>(below, step, side));
    return value;
}

// The score for side after its pending move, one that takes no stones, before any banking.
template <typename RULES>
[[gnu::always_inline]] inline int32_t sown_score(const search_position &below, const sow_step &step,
                                                 int side) {
    const uint32_t tail = load_tail(below) + step.tail;
    const int32_t south_ahead = static_cast<int32_t>(tail_byte(tail, TAIL_STORE + SOUTH)) -
                                static_cast<int32_t>(tail_byte(tail, TAIL_STORE + NORTH));
    assert(south_ahead == score(slot_written_out<RULES>(below, step), SOUTH));
    return side == SOUTH ? south_ahead : -south_ahead;
}

namespace lazy {

template <typename RULES> [[gnu::always_inline]] inline int32_t evaluate(int side) {
    // The engine evaluates a pending move only for its mover, at a leaf. A slot written out is
    // valued as it is, without banking into it: nothing reads it after its evaluation, and a
    // loop that writes no slot keeps what it reads of one in registers.
    const sow_step *const step = pending_step;
    assert(step == nullptr || pending_top == stack_top);
    if (step != nullptr)
        return evaluate_pending<RULES>(position_stack[stack_top - 1], *step, side);
    return evaluate_pending<RULES>(position_stack[stack_top], NO_SOWING, side);
}

} // namespace lazy

} // namespace search_detail
