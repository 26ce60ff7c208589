#include "ai/negamax.h"

#include <cstdlib>

static search_callbacks callbacks;

// A node with no depth left, kept apart so that the leaves, most of the tree, need no frame.
static inline __attribute__((always_inline)) int32_t search_leaf(int side, move_handle move) {
    callbacks.push_position();
    callbacks.make_move(side, move);
    const int32_t value = callbacks.evaluate(side);
    callbacks.unmake_move(side, move);
    callbacks.pop_position();
    return value;
}

// Best of the replies of next, all of them leaves.
static inline __attribute__((always_inline)) int32_t best_leaf(int next, const move_handle *moves,
                                                               const move_handle *end) {
    int32_t best = VALUE_FLOOR;
    for (const move_handle *m = moves; m != end; ++m) {
        const int32_t v = search_leaf(next, *m);
        if (v > best)
            best = v;
    }
    return best;
}

// A node with one ply left, inlined into its parent so that it needs no frame of its own.
static inline __attribute__((always_inline)) int32_t search_frontier(int side, move_handle move) {
    callbacks.push_position();
    const int next = callbacks.make_move(side, move);
    int count = 0;
    const move_handle *const moves = callbacks.generate_moves(next, &count);
    int32_t value;
    if (count <= 0) {
        value = callbacks.evaluate(side);
    } else {
        const int32_t best = best_leaf(next, moves, moves + count);
        value = next == side ? best : -best;
    }
    callbacks.unmake_move(side, move);
    callbacks.pop_position();
    return value;
}

int32_t search_node(int side, move_handle move, int depth) {
    if (depth == 0)
        return search_leaf(side, move);

    callbacks.push_position();
    const int next = callbacks.make_move(side, move);
    int count = 0;
    const move_handle *const moves = callbacks.generate_moves(next, &count);
    int32_t value;
    if (count <= 0) {
        value = callbacks.evaluate(side);
    } else {
        int32_t best = VALUE_FLOOR;
        const move_handle *const end = moves + count;
        if (depth == 1) {
            best = best_leaf(next, moves, end);
        } else if (depth == 2) {
            for (const move_handle *m = moves; m != end; ++m) {
                const int32_t v = search_frontier(next, *m);
                if (v > best)
                    best = v;
            }
        } else {
            for (const move_handle *m = moves; m != end; ++m) {
                const int32_t v = search_node(next, *m, depth - 1);
                if (v > best)
                    best = v;
            }
        }
        // An extra turn keeps the sign.
        value = next == side ? best : -best;
    }
    callbacks.unmake_move(side, move);
    callbacks.pop_position();
    return value;
}

move_handle search_best_move(push_position_fn push_position, pop_position_fn pop_position,
                             generate_moves_fn generate_moves, make_move_fn make_move,
                             unmake_move_fn unmake_move, evaluate_fn evaluate, int side,
                             int depth) {
    callbacks = {push_position, pop_position, generate_moves, make_move, unmake_move, evaluate};
    if (depth < 1)
        return nullptr;

    int count = 0;
    const move_handle *const moves = callbacks.generate_moves(side, &count);
    if (count <= 0)
        return nullptr;

    int32_t best = VALUE_FLOOR;
    move_handle chosen = nullptr;
    for (int i = 0; i < count; ++i) {
        const int32_t v = search_node(side, moves[i], depth - 1);
        if (v > best) {
            chosen = moves[i];
            best = v;
        } else if (v == best && (std::rand() & 1)) {
            // Ties are broken at the root only, with the unseeded generator: deliberate, so
            // that the same game replays the same way from start-up.
            chosen = moves[i];
        }
    }
    return chosen;
}
