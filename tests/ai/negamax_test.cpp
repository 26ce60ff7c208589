// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ai/reference/installed_negamax.h"
#include "game/game_state.h"
#include "platform/glibc_rand.h"

namespace {

// A made-up game given as an explicit tree. Values are from South's point of view.
struct toy_move {
    // Written into the make and unmake lines of call_log.
    const char *name;
    // Index in the tree of the position the move leads to.
    int target;
    // Who moves after it. The mover's own side means an extra turn, and the search must then not
    // negate.
    int next_side;
};

// One position, known by its index in the tree; index 0 is the root. Inner positions need a value
// as well, since a shallow search stops at them and evaluates them.
struct toy_node {
    std::string name;
    std::vector<toy_move> moves;
    int32_t south_value;
};

// The game's state is global because the engine's callbacks are plain functions with no argument
// to carry it. The tree is borrowed, not copied, so it must outlive the searches on it.
const std::vector<toy_node> *toy_tree = nullptr;
// For each position, pointers to its moves inside the tree, in list order; toy_generate hands
// these arrays out as they are.
std::vector<std::vector<move_handle>> toy_handles;
// Indices of the positions on the path being searched, one entry per push. The deepest search here
// is depth 5 below a root move, which pushes six times.
std::array<int, 32> toy_stack;
int toy_top = 0;
// The callbacks in the order they were called, so tests can compare whole searches call by call.
std::vector<std::string> call_log;

const char *side_name(int side) {
    return side == SOUTH ? "S" : "N";
}
// The top of the stack is the position the search stands on.
const toy_node &toy_current() {
    return (*toy_tree)[toy_stack[toy_top]];
}
// Valid because use_tree makes every handle from the address of a toy_move.
const toy_move &toy_of(move_handle move) {
    return *static_cast<const toy_move *>(move);
}

// Copies the current position one slot up. toy_make then overwrites only the copy, and the
// position below stays as it was.
void toy_push() {
    call_log.push_back("push");
    toy_stack[toy_top + 1] = toy_stack[toy_top];
    ++toy_top;
}

// Dropping the copy is what takes a move back.
void toy_pop() {
    call_log.push_back("pop");
    --toy_top;
}

// Lists the moves of the current position whichever side asks; side only goes into the log. With
// no moves it returns null and a count of 0.
const move_handle *toy_generate(int side, int *count) {
    call_log.push_back(std::string("gen ") + side_name(side) + " @" + toy_current().name);
    const std::vector<move_handle> &handles = toy_handles[toy_stack[toy_top]];
    *count = static_cast<int>(handles.size());
    return handles.empty() ? nullptr : handles.data();
}

// Overwrites the top entry, so a push must come first or the position before the move is lost.
int toy_make(int side, move_handle move) {
    call_log.push_back(std::string("make ") + side_name(side) + " " + toy_of(move).name);
    toy_stack[toy_top] = toy_of(move).target;
    return toy_of(move).next_side;
}

// Only logs, as toy_pop restores the position. The log still shows whether the engine pairs it
// with toy_make.
void toy_unmake(int side, move_handle move) {
    call_log.push_back(std::string("unmake ") + side_name(side) + " " + toy_of(move).name);
}

// Turns South's value into the asking side's: 5 for South is -5 for North.
int32_t toy_evaluate(int side) {
    call_log.push_back(std::string("eval ") + side_name(side) + " @" + toy_current().name);
    const int32_t v = toy_current().south_value;
    return side == SOUTH ? v : -v;
}

class toy_game_test : public ::testing::Test {
  protected:
    // Keeps the address of tree and of its moves, so a caller passes a named tree and adds no
    // moves to it afterwards.
    void use_tree(const std::vector<toy_node> &tree) {
        toy_tree = &tree;
        toy_handles.assign(tree.size(), {});
        for (size_t n = 0; n < tree.size(); ++n)
            for (const toy_move &m : tree[n].moves)
                toy_handles[n].push_back(&m);
        // The game starts at the root with an empty log, so a test sees only the calls made after
        // this.
        toy_stack[0] = 0;
        toy_top = 0;
        call_log.clear();
    }

    // The pointer form of the engine. It also leaves the callbacks installed for search_node,
    // which some tests call directly afterwards.
    move_handle search(int side, int depth) {
        return search_best_move(toy_push, toy_pop, toy_generate, toy_make, toy_unmake, toy_evaluate,
                                side, depth);
    }

    // The same address use_tree stored as the handle, so it compares equal to what a search
    // returns.
    const toy_move *root_move(int j) const { return &(*toy_tree)[0].moves[j]; }

    // Matches by prefix: "eval" counts both sides' evaluations, "eval S" only South's.
    int count_calls(const std::string &prefix) const {
        int n = 0;
        for (const std::string &call : call_log)
            n += call.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
};

using Negamax = toy_game_test;

// South moves first. a passes the turn, b gives South another turn, c reaches a position where
// North has no move. North answers a with a2 (South -1), South follows b with b2 (+5).
const std::vector<toy_node> SIGN_TREE = {
    {"R", {{"a", 1, NORTH}, {"b", 2, SOUTH}, {"c", 3, NORTH}}, 0},
    {"A", {{"a1", 4, SOUTH}, {"a2", 5, SOUTH}}, 100},
    {"B", {{"b1", 6, NORTH}, {"b2", 7, NORTH}}, -100},
    {"C", {}, 1},
    {"A1", {}, 3},
    {"A2", {}, -1},
    {"B1", {}, 2},
    {"B2", {}, 5},
};

TEST_F(Negamax, NoMoveReturnsNullAfterOnlyListingTheMoves) {
    const std::vector<toy_node> tree = {{"R", {}, 7}};
    use_tree(tree);
    // The depth would allow a search, so the null comes from the empty move list. The log holds no
    // push, as there was nothing to try.
    EXPECT_EQ(search(SOUTH, 3), nullptr);
    EXPECT_EQ(call_log, std::vector<std::string>{"gen S @R"});
}

TEST_F(Negamax, DepthBelowOneIsRefusedWithoutTouchingTheGame) {
    use_tree(SIGN_TREE);
    // The root has three moves, so here the null can only come from the depth.
    for (int depth : {0, -1, -1000}) {
        EXPECT_EQ(search(SOUTH, depth), nullptr) << depth;
        EXPECT_TRUE(call_log.empty()) << depth;
    }
}

TEST_F(Negamax, SingleMoveIsReturnedWithoutAskingForATieBreak) {
    // Even the worst value there is beats the starting floor.
    const std::vector<toy_node> tree = {{"R", {{"only", 1, NORTH}}, 0}, {"L", {}, VALUE_FLOOR + 1}};
    use_tree(tree);
    glibc_srand(11);
    const int first = glibc_rand();
    // If the first two numbers were equal, the check below could not tell whether one had been
    // drawn.
    ASSERT_NE(first, glibc_rand());
    glibc_srand(11);
    EXPECT_EQ(search(SOUTH, 1), root_move(0));
    EXPECT_EQ(glibc_rand(), first) << "rand was called";
}

TEST_F(Negamax, EqualValuesTakeTheLaterMoveExactlyWhenRandIsOdd) {
    // Root values 4, 6, 6, 6: the second move wins outright, the third and fourth tie with it.
    const std::vector<toy_node> tree = {
        {"R", {{"m0", 1, NORTH}, {"m1", 2, NORTH}, {"m2", 2, NORTH}, {"m3", 2, NORTH}}, 0},
        {"four", {}, 4},
        {"six", {}, 6},
    };
    use_tree(tree);
    int later_ties_taken = 0;
    int first_best_kept = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        glibc_srand(seed);
        // The draws in the order the search makes them: r2 for m2's tie, r3 for m3's, and after is
        // the number left for the next caller.
        const int r2 = glibc_rand();
        const int r3 = glibc_rand();
        const int after = glibc_rand();
        const toy_move *expected = root_move(1);
        // A later tie overrides an earlier one. With r2 and r3 both odd the result is m3; with
        // only r2 odd it is m2; with both even m1 stays.
        if (r2 & 1)
            expected = root_move(2);
        if (r3 & 1)
            expected = root_move(3);
        glibc_srand(seed);
        EXPECT_EQ(search(SOUTH, 1), expected) << "seed " << seed;
        EXPECT_EQ(glibc_rand(), after) << "one rand per tie, seed " << seed;
        later_ties_taken += expected != root_move(1);
        first_best_kept += expected == root_move(1);
    }
    // Both outcomes must occur among the 40 seeds, or the test would show only one side of the
    // rule.
    EXPECT_GT(later_ties_taken, 0);
    EXPECT_GT(first_best_kept, 0);
}

TEST_F(Negamax, ExtraTurnKeepsTheSignAndPassedTurnNegates) {
    use_tree(SIGN_TREE);
    // Move a is worth -1: North sees a1 as -3 and a2 as 1, takes 1, and it is negated for South.
    // Move b is worth 5, the better of 2 and 5 with no sign change, and c is worth 1, so b wins.
    EXPECT_EQ(search(SOUTH, 2), root_move(1));
    // search_node uses the callbacks the search above installed.
    EXPECT_EQ(search_node(SOUTH, root_move(0), 1), -1) << "North's best reply, negated";
    EXPECT_EQ(search_node(SOUTH, root_move(1), 1), 5) << "South's own best follow-up";
    EXPECT_EQ(search_node(SOUTH, root_move(2), 1), 1) << "no reply: valued for the mover";
    EXPECT_EQ(toy_top, 0);
}

TEST_F(Negamax, DepthOneListsOnceAndEvaluatesEachRootMove) {
    use_tree(SIGN_TREE);
    // Positions A, B and C are worth 100, -100 and 1 to South as they stand.
    EXPECT_EQ(search(SOUTH, 1), root_move(0));
    // Only the root is listed; positions where the depth has run out are valued without asking for
    // their moves.
    EXPECT_EQ(count_calls("gen"), 1);
    EXPECT_EQ(count_calls("eval S"), 3);
    // The same count as for "eval S", so nothing was evaluated for North: a leaf is valued for the
    // side that moved into it.
    EXPECT_EQ(count_calls("eval"), 3);
    EXPECT_EQ(count_calls("push"), 3);
    EXPECT_EQ(count_calls("pop"), 3);
    EXPECT_EQ(toy_top, 0);
}

TEST_F(Negamax, ChildrenAreMadeSearchedAndUnmadeInListOrderDepthFirst) {
    use_tree(SIGN_TREE);
    // The chosen move is left aside, as only the order of the calls matters here.
    search(SOUTH, 2);
    const std::vector<std::string> expected = {
        "gen S @R",
        // a: North to move with two replies, each a leaf evaluated for North.
        "push", "make S a", "gen N @A",                          //
        "push", "make N a1", "eval N @A1", "unmake N a1", "pop", //
        "push", "make N a2", "eval N @A2", "unmake N a2", "pop", //
        "unmake S a", "pop",                                     //
        // b: South again.
        "push", "make S b", "gen S @B",                          //
        "push", "make S b1", "eval S @B1", "unmake S b1", "pop", //
        "push", "make S b2", "eval S @B2", "unmake S b2", "pop", //
        "unmake S b", "pop",                                     //
        // c: depth is left but North has no move, so the node is a leaf.
        "push", "make S c", "gen N @C", "eval S @C", "unmake S c", "pop", //
    };
    EXPECT_EQ(call_log, expected);
}

// A plain recursive negamax node on the same callbacks, to hold the engine to it at every depth.
int32_t plain_negamax_node(int side, move_handle move, int depth) {
    // Pushes, makes, unmakes and pops in the order expected of the engine, since the logs are
    // compared as well as the values.
    toy_push();
    const int next = toy_make(side, move);
    int32_t v;
    int count = 0;
    // At depth 0 the moves are not asked for at all, which keeps a "gen" line out of the log.
    const move_handle *moves = depth == 0 ? nullptr : toy_generate(next, &count);
    if (depth == 0 || count == 0) {
        // Valued for side, who made the move, so a leaf needs no negation even when the turn has
        // passed.
        v = toy_evaluate(side);
    } else {
        int32_t best = VALUE_FLOOR;
        for (int i = 0; i < count; ++i)
            best = std::max(best, plain_negamax_node(next, moves[i], depth - 1));
        // best is from the view of next. It changes sign only when next is the opponent; after an
        // extra turn it already is the mover's own value.
        v = next != side ? -best : best;
    }
    toy_unmake(side, move);
    toy_pop();
    return v;
}

// Random trees: up to three moves a node, some nodes without moves, extra turns mixed in.
std::vector<toy_node> random_tree(std::mt19937 &random, int levels) {
    // Static because toy_move keeps only the pointer, which must stay good after the function
    // returns.
    static const char *const NAMES[] = {"m0", "m1", "m2"};
    std::vector<toy_node> tree = {{"n0", {}, 0}};
    // Indices of the positions in the level built last, whose moves are drawn next. Once it is
    // empty, the remaining levels add nothing.
    std::vector<int> frontier = {0};
    for (int level = 0; level < levels; ++level) {
        std::vector<int> next_frontier;
        for (const int n : frontier) {
            const int moves = static_cast<int>(random() % 4);
            for (int m = 0; m < moves; ++m) {
                // The index the new position is about to get. Positions are reached by index
                // throughout, because push_back may move the whole vector.
                const int target = static_cast<int>(tree.size());
                tree.push_back(
                    {"n" + std::to_string(target), {}, static_cast<int32_t>(random() % 21) - 10});
                tree[n].moves.push_back({NAMES[m], target, static_cast<int>(random() % 2)});
                next_frontier.push_back(target);
            }
        }
        // Only the new positions get moves in the next round, so no position is given moves twice.
        frontier = next_frontier;
    }
    return tree;
}

// The same toy game through the engine instantiated on its callbacks, as the game runs it.
constexpr search_callbacks TOY_CALLBACKS = {toy_push, toy_pop,    toy_generate,
                                            toy_make, toy_unmake, toy_evaluate};

TEST_F(Negamax, EveryDepthMakesThePlainNodesCallsAndValuesInBothForms) {
    using node_fn = int32_t (*)(int side, move_handle move, int depth);
    const struct {
        const char *form;
        node_fn search_node_of_form;
        unsigned seed;
    } forms[] = {{"pointer", search_node, 31u}, {"inlined", search_node_with<TOY_CALLBACKS>, 47u}};
    for (const auto &form : forms) {
        std::mt19937 random(form.seed);
        for (int trial = 0; trial < 300; ++trial) {
            const int depth = 1 + trial % 5;
            // One level for the root move and depth levels below it, so the tree can reach as far
            // down as the search does.
            const std::vector<toy_node> tree = random_tree(random, depth + 1);
            use_tree(tree);
            // Without a root move there is nothing to pass to search_node.
            if (tree[0].moves.empty())
                continue;
            search(SOUTH, 1); // installs the callbacks of the pointer form
            SCOPED_TRACE(std::string(form.form) + " trial " + std::to_string(trial));
            for (size_t j = 0; j < tree[0].moves.size(); ++j) {
                const move_handle move = root_move(static_cast<int>(j));
                // Removes the calls of the installing search or of the move before, so that the
                // log holds the plain node's calls alone.
                call_log.clear();
                const int32_t expected = plain_negamax_node(SOUTH, move, depth);
                const std::vector<std::string> expected_log = call_log;
                call_log.clear();
                EXPECT_EQ(form.search_node_of_form(SOUTH, move, depth), expected);
                // Equal logs are the stronger check: they also catch a position listed twice or
                // visited out of order that happens to give the right value.
                EXPECT_EQ(call_log, expected_log);
                EXPECT_EQ(toy_top, 0);
            }
        }
    }
}

TEST_F(Negamax, InlinedEngineChoosesAsThePointerFormWithTheSameRandCalls) {
    std::mt19937 random(53u);
    int ties = 0;
    for (int trial = 0; trial < 200; ++trial) {
        const int depth = 1 + trial % 4;
        // Few distinct values, so that root moves often tie.
        std::vector<toy_node> tree = random_tree(random, depth);
        // The remainder keeps its sign, so values from -10 to 10 become -2 to 2; for example 8
        // becomes 2 and -10 becomes -1.
        for (toy_node &node : tree)
            node.south_value %= 3;
        use_tree(tree);
        SCOPED_TRACE("trial " + std::to_string(trial));
        const unsigned seed = 100u + static_cast<unsigned>(trial);
        glibc_srand(seed);
        // The number that follows the seed when nothing has been drawn; compared with after below,
        // it tells whether the search met a tie.
        const int first = glibc_rand();

        glibc_srand(seed);
        const move_handle expected = search(SOUTH, depth);
        const std::vector<std::string> expected_log = call_log;
        const int after = glibc_rand();

        // Both forms run on the same tree without another use_tree, so the log is emptied and the
        // seed set again by hand.
        call_log.clear();
        glibc_srand(seed);
        EXPECT_EQ(search_best_move_with<TOY_CALLBACKS>(SOUTH, depth), expected);
        EXPECT_EQ(call_log, expected_log);
        EXPECT_EQ(glibc_rand(), after) << "the same number of rand calls";
        EXPECT_EQ(toy_top, 0);
        // Counts a trial once if its search drew from rand, however many ties it had.
        ties += after != first;
    }
    EXPECT_GT(ties, 10) << "the trees must exercise the tie-break";
}

TEST_F(Negamax, InlinedEngineRefusesWhatThePointerFormRefuses) {
    const std::vector<toy_node> empty_root = {{"R", {}, 7}};
    use_tree(empty_root);
    // The checks made on the pointer form above, repeated because the inlined form is instantiated
    // separately.
    EXPECT_EQ(search_best_move_with<TOY_CALLBACKS>(SOUTH, 3), nullptr);
    EXPECT_EQ(call_log, std::vector<std::string>{"gen S @R"});

    // Also empties the log, which still holds the "gen" line of the root without moves.
    use_tree(SIGN_TREE);
    for (int depth : {0, -1, -1000}) {
        EXPECT_EQ(search_best_move_with<TOY_CALLBACKS>(SOUTH, depth), nullptr) << depth;
        EXPECT_TRUE(call_log.empty()) << depth;
    }
}

} // namespace
