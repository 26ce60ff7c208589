// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// Making moves on the search board: the sowing and the captures of both rule sets, in the plain
// form (the whole slot played at once) and the lazy form (a step kept pending).

#include "ai/search_slots.h"

namespace search_detail {

// Whether a pit holding stones once sown is one a capture of RULES takes.
template <typename RULES> inline bool is_captured(int8_t stones) {
    return static_cast<unsigned>(static_cast<uint8_t>(stones)) - RULES::SET.capture_least <
           RULES::CAPTURE_SPAN;
}

inline void take_stones(search_position &slot, int side, int row, int stones) {
    int8_t &store = slot.counts[SEARCH_STORE_BYTE + side];
    store = static_cast<int8_t>(store + stones);
    slot.row_stones[row] = static_cast<uint8_t>(slot.row_stones[row] - stones);
}

// The capture chain in the opponent's row, after the sowing.
template <typename RULES>
inline void capture_chain(int side, search_position &slot, const sow_step &step) {
    int pit = step.chain;
    if (pit >= 0 && is_captured<RULES>(slot.counts[pit])) {
        // The chain walks back against the sowing, which is up the bytes in search order.
        const int row_end = step.chain_end;
        int taken = 0;
        do {
            taken += slot.counts[pit];
            slot.counts[pit] = 0;
            ++pit;
        } while (pit < row_end && is_captured<RULES>(slot.counts[pit]));
        take_stones(slot, side, other_side(side), taken);
    }
}

// The capture across the board from the mover's row after the sowing; a move that ends in the
// store has no chain.
template <typename RULES>
inline void capture_across(int side, search_position &slot, const sow_step &step) {
    const int pit = step.chain;
    if (pit >= 0 && slot.counts[pit] == RULES::SET.capture_least) {
        // Byte b faces byte 11 - b, as pit i faces pit 11 - i.
        const int facing = PIT_BYTES - 1 - pit;
        const int across = slot.counts[facing];
        if (across != 0) {
            slot.counts[pit] = 0;
            slot.counts[facing] = 0;
            take_stones(slot, side, side, RULES::SET.capture_least);
            take_stones(slot, side, other_side(side), across);
        }
    }
}

template <typename RULES>
inline void capture(int side, search_position &slot, const sow_step &step) {
    if constexpr (RULES::CAPTURES_CHAIN)
        capture_chain<RULES>(side, slot, step);
    else
        capture_across<RULES>(side, slot, step);
}

// The move after its sowing: another turn, or the capture.
template <typename RULES>
inline int finish_move(int side, search_position &slot, const sow_step &step) {
    if (RULES::EXTRA_TURNS && step.last >= SEARCH_STORE_BYTE)
        return side;
    capture<RULES>(side, slot, step);
    return other_side(side);
}

// Empties the pit of the move, sows its stones and finishes the move by the rules.
template <typename RULES>
[[gnu::always_inline]] inline int sow_and_finish(int side, move_handle move) {
    search_position &slot = current_slot();
    const int start = search_byte(side, *static_cast<const move_record *>(move));
    // Read as unsigned so that no count, however wrong, can index outside the table.
    const unsigned n = static_cast<uint8_t>(slot.counts[start]);
    int next;
    if (__builtin_expect(n >= DIRECT_STONES, 0)) {
        const sow_step step = lap_step_of<RULES>(start, n);
        add_sowing(slot, step.words);
        next = finish_move<RULES>(side, slot, step);
    } else {
        const sow_step &step = RULES::TABLE[start][n];
        add_sowing(slot, step.words);
        next = finish_move<RULES>(side, slot, step);
    }
    assert(slot_is_sound(slot));
    return next;
}

namespace plain {

// The move of the plain form: the whole slot on top is played at once.
template <typename RULES> [[gnu::always_inline]] inline int play_move(int side, move_handle move) {
    return sow_and_finish<RULES>(side, move);
}

} // namespace plain

// The same in both forms: each ply works on a slot of its own.
[[gnu::always_inline]] inline void unmake_nothing(int, move_handle) {}

// The engine's own set plays a move lazily: most nodes are leaves, whose slot would be written
// only for the evaluation to read two words of it. make_move keeps the step it found, and the
// slot on top stays the one below plus that step until a callback needs the whole of it:
// generate_moves writes it out, evaluate reads what it needs from the slot below and the step.
// This holds only for the engine's order (push, make, then generate or evaluate), so these
// callbacks are never installed for the pointer form.
extern const sow_step *pending_step; // the step of the slot on top, not yet written out
extern sow_step lap_step;            // a pending sowing of whole laps
#ifndef NDEBUG
// The slot whose step is pending, for the checks of debug builds: only the slot on top may be.
inline int pending_top = -1;
#endif
// What a slot written out is valued with: it changes nothing and captures nothing.
inline constexpr sow_step NO_SOWING = {{}, 0, -1, -1, 0, 0, 0, 0};

// The moves the engine's own set lists: one record a pit and rule set, which begins with the
// row index, as every move record does, and carries what playing it needs.
struct search_move {
    move_record row_index;
    int8_t start;            // its byte
    const sow_step *sowings; // the table's steps from that byte, by stone count
};
static_assert(offsetof(search_move, row_index) == 0, "a handle reads as its row index");

using side_moves = std::array<search_move, SEARCH_ROW_PITS>;

template <typename RULES> constexpr std::array<side_moves, 2> make_search_moves() {
    std::array<side_moves, 2> moves{};
    for (const int side : {SOUTH, NORTH}) {
        for (int k = 0; k < SEARCH_ROW_PITS; ++k) {
            const int start = search_byte(side, k);
            moves[side][k] = {static_cast<move_record>(k), static_cast<int8_t>(start),
                              RULES::TABLE[start].data()};
        }
    }
    return moves;
}

template <typename RULES>
inline constexpr std::array<side_moves, 2> SEARCH_MOVES = make_search_moves<RULES>();

namespace lazy {

template <typename RULES> [[gnu::always_inline]] inline int play_move(int side, move_handle move) {
    const search_position &below = position_stack[stack_top - 1];
    // Every move this set plays is one it listed (search_board_node sees to its first one).
    const search_move &record = *static_cast<const search_move *>(move);
    const int start = record.start;
    const size_t n = static_cast<uint8_t>(below.counts[start]);
    const sow_step *step;
    if (__builtin_expect(n < DIRECT_STONES, 1)) {
        step = &record.sowings[n];
    } else {
        // Built where it touches no slot and calls nothing, so that the loops around keep
        // what they hold in registers.
        lap_step = lap_step_of<RULES>(start, n);
        step = &lap_step;
    }
    pending_step = step;
#ifndef NDEBUG
    pending_top = stack_top;
#endif
    if (RULES::EXTRA_TURNS && step->last >= SEARCH_STORE_BYTE)
        return side;
    return other_side(side);
}

} // namespace lazy

// Writes slot out as the slot below it plus step, capture included.
template <typename RULES>
[[gnu::always_inline]] inline void write_out_step(search_position *slot, const sow_step &step) {
    slot_words words;
    std::memcpy(&words, &slot[-1], sizeof words);
    for (int w = 0; w < SLOT_WORDS; ++w)
        words[w] += step.words[w];
    std::memcpy(slot, &words, sizeof words);
    // The side to move is known already; only a capture is left.
    capture<RULES>(step.side, *slot, step);
    assert(slot_is_sound(*slot));
}

template <typename RULES> [[gnu::always_inline]] inline void write_out_pending() {
    const sow_step *const step = pending_step;
    if (step == nullptr)
        return;
    assert(pending_top == stack_top);
    pending_step = nullptr;
    write_out_step<RULES>(&position_stack[stack_top], *step);
}

} // namespace search_detail
