// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "ai/pruned_search.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "ai/move_ordering.h"
#include "ai/search_board.h"
#include "ai/search_evaluation.h"
#include "ai/search_moves.h"
#include "game/game_state.h"
#include "platform/quit_request.h"

using namespace search_detail;

namespace {

// The game's search: alpha-beta on the same slots and steps, the moves tried in the order of
// move_ordering.h. A value is exact inside its window; outside it, fail-soft, a
// bound on the far side of the window edge it crossed. That is all the root needs: a move worth
// at least the best so far gets its exact value, any other a value below the best.
constexpr int32_t VALUE_CEILING = -VALUE_FLOOR;

// By slot: the row index of the move that last cut the search off there, -1 for none.
std::array<int8_t, SEARCH_DEPTH_SLOTS> killers;

template <typename RULES> struct pruned_search {
    using order = move_ordering<RULES>;

    // Writes out the slot above top as side's move of step leaves it, and returns it; next
    // receives the side to move there.
    [[gnu::always_inline]] static search_position *write_out(int top, int side,
                                                             const sow_step &step, int &next) {
        assert(top >= 0 && top < SEARCH_MAX_DEPTH);
        search_position *const slot = &position_stack[top + 1];
        write_out_step<RULES>(slot, step);
        next = RULES::EXTRA_TURNS && step.last >= SEARCH_STORE_BYTE ? side : other_side(side);
        return slot;
    }

    // The value for side of its move (step, played from slot top), searched depth further plies
    // within the window (alpha, beta) of side.
    static int32_t value_of_move(int top, int side, const sow_step &step, int depth, int32_t alpha,
                                 int32_t beta) {
        if (depth == 0)
            return evaluate_pending<RULES>(position_stack[top], step, side);
        if (depth == 1)
            return frontier_value(top, side, step, alpha, beta);
        int next;
        search_position *const slot = write_out(top, side, step, next);
        if (slot->row_stones[next] == 0)
            return evaluate_pending<RULES>(*slot, NO_SOWING, side);
        // An extra turn keeps the window and the sign; VALUE_FLOOR negates to the ceiling and
        // back, and a node with a move is worth more than VALUE_FLOOR.
        if (next == side)
            return best_reply(top + 1, next, depth, alpha, beta);
        return -best_reply(top + 1, next, depth, -beta, -alpha);
    }

    // value_of_move with one ply left, in a function of its own: a quarter of the nodes, which
    // need none of the registers of the nodes above.
    [[gnu::noinline]] static int32_t frontier_value(int top, int side, const sow_step &step,
                                                    int32_t alpha, int32_t beta) {
        int next;
        search_position *const slot = write_out(top, side, step, next);
        if (slot->row_stones[next] == 0)
            return evaluate_pending<RULES>(*slot, NO_SOWING, side);
        return next == side ? best_leaf(*slot, next, beta) : -best_leaf(*slot, next, -alpha);
    }

    // The best value for side, to move in slot with a move at least, of its moves as leaves; the
    // first at beta or above ends the search.
    [[gnu::always_inline]] static int32_t best_leaf(const search_position &slot, int side,
                                                    int32_t beta) {
        return best_leaf_from<false>(slot, side, beta, SEARCH_ROW_PITS * side, VALUE_FLOOR);
    }

    // best_leaf from byte start on, best the best value of the moves before it. Without LAPS, a
    // pit of many laps hands the rest to best_leaf_laps, so that the loop calls nothing and
    // frontier_value saves no registers for it.
    template <bool LAPS>
    [[gnu::always_inline]] static int32_t best_leaf_from(const search_position &slot, int side,
                                                         int32_t beta, int start, int32_t best) {
        for (const int end = SEARCH_ROW_PITS * side + SEARCH_ROW_PITS; start < end; ++start) {
            const unsigned n = static_cast<uint8_t>(slot.counts[start]);
            if (n == 0)
                continue;
            const sow_step *step = &RULES::TABLE[start][n < DIRECT_STONES ? n : 0];
            sow_step laps;
            if (__builtin_expect(n >= DIRECT_STONES, 0)) {
                if constexpr (!LAPS)
                    return best_leaf_laps(slot, side, beta, start, best);
                laps = lap_step_of<RULES>(start, n);
                step = &laps;
            }
            ++search_node_count;
            const int32_t v = evaluate_pending<RULES>(slot, *step, side);
            if (v > best) {
                best = v;
                if (v >= beta)
                    break;
            }
        }
        return best;
    }

    [[gnu::noinline, gnu::cold]] static int32_t
    best_leaf_laps(const search_position &slot, int side, int32_t beta, int start, int32_t best) {
        return best_leaf_from<true>(slot, side, beta, start, best);
    }

    // The value for side of its move (step, row index k, played from slot top), searched depth - 1
    // further plies within (alpha, beta), taken into best and alpha. Returns whether it cut the
    // search off, and keeps k as the move to try first there next time.
    [[gnu::always_inline]] static bool take_value(int top, int side, const sow_step &step, int k,
                                                  int depth, int32_t &alpha, int32_t beta,
                                                  int32_t &best) {
        ++search_node_count;
        const int32_t v = depth == 2 ? frontier_value(top, side, step, alpha, beta)
                                     : value_of_move(top, side, step, depth - 1, alpha, beta);
        if (v > best) {
            best = v;
            if (v > alpha) {
                alpha = v;
                if (v >= beta) {
                    killers[top] = static_cast<int8_t>(k);
                    return true;
                }
            }
        }
        return false;
    }

    // Whether row holds stones in two pits at least, so that no move of its own can empty it.
    static bool holds_two_pits(const search_position &slot, int row) {
        const int first = SEARCH_ROW_PITS * row;
        for (int start = first; start < first + SEARCH_ROW_PITS; ++start)
            if (slot.counts[start] != 0)
                return static_cast<uint8_t>(slot.counts[start]) != slot.row_stones[row];
        return false;
    }

    // Nearer the leaves: the moves that take stones or give another turn first, then the others.
    [[gnu::always_inline]] static int32_t best_reply_forcing_first(int top, int side, int depth,
                                                                   int32_t alpha, int32_t beta) {
        const search_position &slot = position_stack[top];
        int32_t best = VALUE_FLOOR;
        sow_step laps;
        const int killer = killers[top];
        unsigned quiet = 0;
        const auto take = [&](const sow_step &step, int k) {
            return take_value(top, side, step, k, depth, alpha, beta, best);
        };
        if (order::take_forcing_moves(slot, side, killer, laps, quiet, take))
            return best;
        if (quiet == 0)
            return best;
        // Two plies from the leaves, a quiet move is worth no more to side than the score it
        // leaves while the opponent's row keeps stones in two pits: the reply takes nothing from
        // side's store, nor can it end the game, which alone would bank side's row. A quiet move
        // left at alpha or below so fails low without its replies looked at.
        const bool bounded = depth == 2 && holds_two_pits(slot, other_side(side));
        const auto take_quiet = [&](const sow_step &step, int k) {
            if (bounded) {
                const int32_t v = sown_score<RULES>(slot, step, side);
                if (v <= alpha) {
                    ++search_node_count;
                    best = std::max(best, v);
                    return false;
                }
            }
            return take_value(top, side, step, k, depth, alpha, beta, best);
        };
        order::take_quiet_moves(slot, side, killer, laps, quiet, take_quiet);
        return best;
    }

    // The best value for side, to move in slot top with a move at least, of its moves searched
    // depth - 1 further plies (1 at least), within (alpha, beta).
    [[gnu::always_inline]] static int32_t best_reply(int top, int side, int depth, int32_t alpha,
                                                     int32_t beta) {
        if (depth >= 3)
            check_quit_request(); // a few hundred nodes apart at most
        if (depth < SORT_MIN_DEPTH)
            return best_reply_forcing_first(top, side, depth, alpha, beta);
        typename order::move_laps laps;
        typename order::move_order moves;
        const int count =
            order::order_by_value(position_stack[top], side, killers[top], laps, moves);
        int32_t best = VALUE_FLOOR;
        for (int i = 0; i < count; ++i)
            if (take_value(top, side, *moves[i].step, moves[i].row_index, depth, alpha, beta, best))
                break;
        return best;
    }

    static move_handle best_move(int side, int depth, tie_break_fn break_tie) {
        killers.fill(-1);
        const int top = stack_top;
        const search_position &root = position_stack[top];
        std::array<int, SEARCH_ROW_PITS> listed;
        int count = 0;
        for (int k = 0; k < SEARCH_ROW_PITS; ++k)
            if (root.counts[search_byte(side, k)] != 0)
                listed[count++] = k;
        if (count == 0)
            return nullptr;
        const auto value_of = [&](int i, int32_t best) {
            ++search_node_count;
            sow_step laps;
            const sow_step &step = order::step_of(root, search_byte(side, listed[i]), laps);
            // The first move exactly; a later one exactly when it is worth at least best.
            const int32_t alpha = i == 0 ? VALUE_FLOOR : best - 1;
            return value_of_move(top, side, step, depth - 1, alpha, VALUE_CEILING);
        };
        const int chosen = choose_root_move(count, value_of, break_tie);
        return &SEARCH_MOVES<RULES>[side][listed[chosen]];
    }
};

} // namespace

move_handle search_board_pruned_move(int32_t rules, int side, int depth, tie_break_fn break_tie) {
    // Each ply writes the slot above its own at most, as the exhaustive search pushes one.
    const int room = SEARCH_MAX_DEPTH - stack_top;
    if (room < 1)
        return nullptr;
    depth = std::clamp(depth, 1, room);
    return with_search_rules(rules, [&](auto searched) {
        return pruned_search<decltype(searched)>::best_move(side, depth, break_tie);
    });
}
