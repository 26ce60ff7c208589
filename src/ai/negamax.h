#pragma once

#include <cstdint>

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

// Exhaustive negamax to depth plies (the root's own move included). Returns the chosen move of
// side, or null when side has no move. A depth below 1 is refused: null, and no callback is called.
// The callbacks stay installed until the next call.
move_handle search_best_move(push_position_fn push_position, pop_position_fn pop_position,
                             generate_moves_fn generate_moves, make_move_fn make_move,
                             unmake_move_fn unmake_move, evaluate_fn evaluate, int side, int depth);

// Plays move for side with the installed callbacks and returns the value for side of the result,
// searched depth further plies.
int32_t search_node(int side, move_handle move, int depth);
