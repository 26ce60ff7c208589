#include "ai/negamax.h"

#include <cstdlib>

#include "platform/quit_request.h"

static search_callbacks callbacks;

// A node with no depth left, kept apart so that the leaves, most of the tree, need no frame.
[[gnu::always_inline]] static inline int32_t search_leaf(int side, move_handle move) {
    callbacks.push_position();
    callbacks.make_move(side, move);
    const int32_t value = callbacks.evaluate(side);
    callbacks.unmake_move(side, move);
    callbacks.pop_position();
    return value;
}

// The best value among the replies of next, each valued by search_reply.
template <typename REPLY>
[[gnu::always_inline]] static inline int32_t best_reply(int next, const move_handle *moves,
                                                        int count, REPLY search_reply) {
    int32_t best = VALUE_FLOOR;
    for (const move_handle *m = moves, *end = moves + count; m != end; ++m) {
        const int32_t v = search_reply(next, *m);
        if (v > best)
            best = v;
    }
    return best;
}

// A node with depth left, its replies valued by search_reply.
template <typename REPLY>
[[gnu::always_inline]] static inline int32_t search_inner(int side, move_handle move,
                                                          REPLY search_reply) {
    callbacks.push_position();
    const int next = callbacks.make_move(side, move);
    int count = 0;
    const move_handle *const moves = callbacks.generate_moves(next, &count);
    int32_t value;
    if (count <= 0) {
        value = callbacks.evaluate(side);
    } else {
        const int32_t best = best_reply(next, moves, count, search_reply);
        // An extra turn keeps the sign.
        value = next == side ? best : -best;
    }
    callbacks.unmake_move(side, move);
    callbacks.pop_position();
    return value;
}

// A node with one ply left, inlined into its parent so that it needs no frame of its own.
[[gnu::always_inline]] static inline int32_t search_frontier(int side, move_handle move) {
    return search_inner(side, move, search_leaf);
}

int32_t search_node(int side, move_handle move, int depth) {
    switch (depth) {
    case 0:
        return search_leaf(side, move);
    case 1:
        return search_inner(side, move, search_leaf);
    case 2:
        return search_inner(side, move, search_frontier);
    default:
        // Three plies or more below: a few hundred nodes apart, so a quit signal is seen within
        // milliseconds at no cost that the leaves would notice.
        check_quit_request();
        return search_inner(side, move, [depth](int next, move_handle reply) {
            return search_node(next, reply, depth - 1);
        });
    }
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
