// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include "ai/search_board.h"
#include "ai/search_signature.h"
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
