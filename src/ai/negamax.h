// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "platform/glibc_rand.h"
#include "platform/quit_request.h"

// A move as the board adapter owns it; the engine only hands it back.
using move_handle = const void *;

using push_position_fn = void (*)();
using pop_position_fn = void (*)();
// Lists the moves of side in the current position; count receives how many.
using generate_moves_fn = const move_handle *(*)(int side, int *count);
// Plays move for side and returns the side to move after it.
using make_move_fn = int (*)(int side, move_handle move);
using unmake_move_fn = void (*)(int side, move_handle move);
// Value of the current position for side; larger is better.
using evaluate_fn = int32_t (*)(int side);

struct search_callbacks {
    push_position_fn push_position;
    pop_position_fn pop_position;
    generate_moves_fn generate_moves;
    make_move_fn make_move;
    unmake_move_fn unmake_move;
    evaluate_fn evaluate;
};

// Starting best value of every node: one above the most negative int, so it can be negated.
constexpr int32_t VALUE_FLOOR = -2147483647;

// Exhaustive negamax over a set of callbacks fixed at compile time: a constexpr search_callbacks
// whose functions are defined where the engine is instantiated can be inlined into it. It makes
// the same calls in the same order as the pointer form (ai/reference/installed_negamax.h), which
// is this engine over an installed set. Instantiate it once per set, in the file that defines the
// callbacks.
template <const search_callbacks &CALLBACKS> move_handle search_best_move_with(int side, int depth);
template <const search_callbacks &CALLBACKS>
int32_t search_node_with(int side, move_handle move, int depth);

namespace negamax_detail {

// A node with no depth left, kept apart so that the leaves, most of the tree, need no frame.
template <const search_callbacks &CALLBACKS>
[[gnu::always_inline]] inline int32_t search_leaf(int side, move_handle move) {
    CALLBACKS.push_position();
    CALLBACKS.make_move(side, move);
    const int32_t value = CALLBACKS.evaluate(side);
    CALLBACKS.unmake_move(side, move);
    CALLBACKS.pop_position();
    return value;
}

// A node with depth left, its replies valued by search_reply.
template <const search_callbacks &CALLBACKS, typename REPLY>
[[gnu::always_inline]] inline int32_t search_inner(int side, move_handle move, REPLY search_reply) {
    CALLBACKS.push_position();
    const int next = CALLBACKS.make_move(side, move);
    int count = 0;
    const move_handle *const moves = CALLBACKS.generate_moves(next, &count);
    int32_t value;
    if (count <= 0) {
        value = CALLBACKS.evaluate(side);
    } else {
        int32_t best = VALUE_FLOOR;
        for (const move_handle *m = moves, *end = moves + count; m != end; ++m) {
            const int32_t v = search_reply(next, *m);
            if (v > best)
                best = v;
        }
        // An extra turn keeps the sign.
        value = next == side ? best : -best;
    }
    CALLBACKS.unmake_move(side, move);
    CALLBACKS.pop_position();
    return value;
}

// A node with one ply left, its leaves inlined into it.
template <const search_callbacks &CALLBACKS>
[[gnu::always_inline]] inline int32_t search_frontier(int side, move_handle move) {
    return search_inner<CALLBACKS>(side, move, search_leaf<CALLBACKS>);
}

// A node with two plies left, its frontier nodes and their leaves inlined into it.
template <const search_callbacks &CALLBACKS>
[[gnu::always_inline]] inline int32_t search_two_plies(int side, move_handle move) {
    return search_inner<CALLBACKS>(side, move, search_frontier<CALLBACKS>);
}

// Each depth near the leaves in a function of its own, so that the compiler fits the loops of
// the hottest one, two plies above the leaves, into registers without the rest. The node three
// plies up holds its two-ply children inline as well: a call and a frame for each of them cost
// more than the registers the loops then share (measured on both CPUs; one ply more costs more).
template <const search_callbacks &CALLBACKS>
[[gnu::noinline]] int32_t search_leaf_node(int side, move_handle move) {
    return search_leaf<CALLBACKS>(side, move);
}

template <const search_callbacks &CALLBACKS>
[[gnu::noinline]] int32_t search_frontier_node(int side, move_handle move) {
    return search_frontier<CALLBACKS>(side, move);
}

template <const search_callbacks &CALLBACKS>
[[gnu::noinline]] int32_t search_two_plies_node(int side, move_handle move) {
    return search_two_plies<CALLBACKS>(side, move);
}

template <const search_callbacks &CALLBACKS>
[[gnu::noinline]] int32_t search_three_plies_node(int side, move_handle move) {
    check_quit_request(); // as at every node with three plies or more below, see search_node_with
    return search_inner<CALLBACKS>(side, move, [](int next, move_handle reply) {
        return search_two_plies<CALLBACKS>(next, reply);
    });
}

} // namespace negamax_detail

template <const search_callbacks &CALLBACKS>
int32_t search_node_with(int side, move_handle move, int depth) {
    using namespace negamax_detail;
    switch (depth) {
    case 0:
        return search_leaf_node<CALLBACKS>(side, move);
    case 1:
        return search_frontier_node<CALLBACKS>(side, move);
    case 2:
        return search_two_plies_node<CALLBACKS>(side, move);
    case 3:
        return search_three_plies_node<CALLBACKS>(side, move);
    default:
        // Three plies or more below: a few hundred nodes apart, so a quit signal is seen within
        // milliseconds at no cost that the leaves would notice.
        check_quit_request();
        return search_inner<CALLBACKS>(side, move, [depth](int next, move_handle reply) {
            return search_node_with<CALLBACKS>(next, reply, depth - 1);
        });
    }
}

// Draws the root's tie-break for the move at root_index of the list: 1 takes the move. The game
// draws rand's lowest bit (draw_tie_break); tests pass a recorder of their own.
using tie_break_fn = int (*)(int root_index);

inline int draw_tie_break(int) {
    // Ties are broken at the root only, with the unseeded generator: deliberate, so that the same
    // game replays the same way from start-up (docs/quirks.md).
    return glibc_rand() & 1;
}

// The root's choice over count moves in the order listed, shared by every search: the first move
// of the best value, replaced by a later one of the same value when the tie-break says so.
// value_of(i, best) values move i given the best value so far; a bound below best will do for a
// move worth less than best, since it then changes nothing. Returns the index chosen, -1 for none.
template <typename VALUE_OF>
int choose_root_move(int count, VALUE_OF value_of, tie_break_fn break_tie) {
    int32_t best = VALUE_FLOOR;
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
        const int32_t v = value_of(i, best);
        if (v > best) {
            chosen = i;
            best = v;
        } else if (v == best && break_tie(i)) {
            chosen = i;
        }
    }
    return chosen;
}

template <const search_callbacks &CALLBACKS>
move_handle search_best_move_with(int side, int depth, tie_break_fn break_tie) {
    if (depth < 1)
        return nullptr;

    int count = 0;
    const move_handle *const moves = CALLBACKS.generate_moves(side, &count);
    if (count <= 0)
        return nullptr;

    const int chosen = choose_root_move(
        count,
        [&](int i, int32_t) { return search_node_with<CALLBACKS>(side, moves[i], depth - 1); },
        break_tie);
    return moves[chosen];
}

template <const search_callbacks &CALLBACKS>
move_handle search_best_move_with(int side, int depth) {
    return search_best_move_with<CALLBACKS>(side, depth, draw_tie_break);
}
