// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include "e2e/game_flow.h"

namespace {

using QuitFlow = game_flow;

// Where the game is when it is asked to end.
enum class place { menu, board, help, cpu_turn };

// The name ends up in the test's name, so it must be unique and made of letters and digits.
struct quit_case {
    const char *name;
    place where;
    bool by_window; // the window's close button instead of SIGTERM
};

class QuitRequest : public game_flow, public ::testing::WithParamInterface<quit_case> {
  protected:
    void go_to(place where) {
        if (where == place::cpu_turn) {
            // Eight stones at level 10: the computer's deepest first search.
            std::ofstream(folder + "/mancala.cfg") << "mancala_level=10\nmancala_init_stones=8\n";
        }
        start();
        press(game, "Return");
        ASSERT_TRUE(menu_shows_selected("Back to game"));
        switch (where) {
        case place::menu:
            break;
        case place::board:
            press(game, "Control_L");
            ASSERT_TRUE(board_shows_score("North 00 South 00"));
            break;
        case place::help:
            ASSERT_TRUE(select_menu_item("Help"));
            press(game, "Control_L");
            ASSERT_TRUE(screen_shows([](const rgb_image &s) {
                return shows_text(s, 0, 0, "                   AWARI  &  MANCALA", SELECTED);
            }));
            break;
        case place::cpu_turn: {
            press(game, "Control_L");
            ASSERT_TRUE(board_shows_score("North 00 South 00"));
            press(game, "Control_L"); // South sows; then North thinks
            // The search itself takes milliseconds: the signal comes in the computer's turn,
            // while "CPU Thinking" shows.
            ASSERT_TRUE(screen_shows([](const rgb_image &s) {
                return shows_text(s, 10, 20, "CPU Thinking", WHITE);
            })) << "the computer never started thinking";
            break;
        }
        }
    }
};

TEST_P(QuitRequest, EndsTheGameWithStatusZero) {
    const quit_case &c = GetParam();
    go_to(c.where);
    // A close message that could not be sent fails here at once instead of using up the wait
    // below.
    if (c.by_window)
        ASSERT_TRUE(close_window(game));
    else
        send_signal(game, SIGTERM);
    // A game that SIGTERM simply killed would give 143 and one still running after 5 seconds -1,
    // so 0 shows that it ended by itself.
    EXPECT_EQ(wait_for_exit(game, 5000), 0);
    EXPECT_EQ(stderr_of(game), "");
}

const quit_case QUIT_CASES[] = {
    {"SignalInTheMenu", place::menu, false},
    {"SignalOnTheBoard", place::board, false},
    {"SignalInTheHelp", place::help, false},
    {"SignalWhileTheComputerThinks", place::cpu_turn, false},
    {"WindowClosedInTheMenu", place::menu, true},
    {"WindowClosedOnTheBoard", place::board, true},
};

INSTANTIATE_TEST_SUITE_P(Game, QuitRequest, ::testing::ValuesIn(QUIT_CASES),
                         [](const ::testing::TestParamInfo<quit_case> &info) {
                             // Yields names such as
                             // Game/QuitRequest.EndsTheGameWithStatusZero/SignalInTheMenu in place
                             // of a running number.
                             return std::string(info.param.name);
                         });

} // namespace
