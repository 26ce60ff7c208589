// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include "ai/reference/search_signature.h"
#include "ai/search_board.h"
#include "reference_search.h"

namespace {

class search_signature_test : public ::testing::Test {
  protected:
    void TearDown() override { game_state = {}; }
};

using SearchSignature = search_signature_test;

// Any change to what the search visits shows here. The figure was checked against the plain tree
// walk of plain_walk.h over the same positions and levels; update it only for a change that is
// meant to alter the search.
TEST_F(SearchSignature, NodeCountOfTheBenchPositionsIsUnchanged) {
    EXPECT_EQ(search_signature(), 3723108u);
    EXPECT_EQ(stack_top, 0);
}

// The game's own search, over the same positions and levels: its node count moves with every
// change to the order it tries moves in or to what it prunes, even one that keeps every choice.
// When a change is meant to alter it, first let the suites that hold the pruned search to the
// exhaustive one pass (PrunedSearch.*), then put the new count here and give both counts in the
// change's description.
TEST_F(SearchSignature, PrunedSearchNodeCountOfTheBenchPositionsIsUnchanged) {
    EXPECT_EQ(pruned_search_signature(), 49832u)
        << "the pruned search visits another number of nodes; see above for when to update it";
    EXPECT_EQ(stack_top, 0);
}

TEST_F(SearchSignature, AwariOpeningVisitsTheReferenceNodeCounts) {
    game_state.init_stones = 4;
    const struct {
        int32_t level;
        uint64_t nodes;
    } cases[] = {{8, 884368u}, {10, 22615204u}};
    for (const auto &c : cases) {
        new_game();
        game_state.game_rules = RULES_AWARI;
        game_state.level = c.level;
        EXPECT_EQ(choose_exhaustively().nodes, c.nodes) << "level " << c.level;
    }
}

} // namespace
