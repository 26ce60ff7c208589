// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e/game_flow.h"
#include "support/saved_settings.h"

namespace {

using GameFlow = game_flow;

TEST_F(GameFlow, ReturnSkipsTheSplashTheMenuComesFirstAndBackToGameShowsTheBoard) {
    start();
    // The splash waits up to five seconds; Return ends it well before.
    press(game, "Return");
    ASSERT_TRUE(menu_shows_selected("Back to game"));
    // The three checks share one test function, so they must hold in the same capture and not one
    // after the other.
    ASSERT_TRUE(screen_shows([](const rgb_image &s) {
        return menu_label_shows(s, "Game mode", GREY) &&
               menu_value_shows(s, "Game mode", "Human vs CPU", GREY) &&
               menu_label_shows(s, "Exit", {255, 0, 0});
    }));
    press(game, "Control_L");
    ASSERT_TRUE(board_shows_score("North 00 South 00"));
    ASSERT_TRUE(screen_shows([](const rgb_image &s) {
        return shows_text(s, 10, 10, "Human vs CPU", {255, 255, 0}) &&
               shows_text(s, 10, 30, "South to play", CYAN);
    }));
}

TEST_F(GameFlow, HumanAgainstHumanMovesShowInTheScreenshot) {
    start();
    press(game, "Return");
    ASSERT_TRUE(menu_shows_selected("Back to game"));
    ASSERT_TRUE(select_menu_item("Game mode"));
    press(game, "Right"); // Human vs Human
    ASSERT_TRUE(menu_shows_value("Game mode", "Human vs Human", SELECTED));
    // Escape leaves the menu without choosing a line, so the highlight stays on "Game mode" for
    // the next time the menu opens.
    press(game, "Escape");
    ASSERT_TRUE(board_shows_score("North 00 South 00"));
    press(game, "Control_L"); // South sows pit 0 into pits 1 to 4
    press(game, "Alt_L");     // North sows pit 11 into pits 0 to 3
    press(game, "Escape");
    // The highlight is not on "Back to game" here, which save_screenshot_from_the_board waits for,
    // so this test takes the steps to the screenshot itself.
    ASSERT_TRUE(menu_shows_selected("Game mode"));
    ASSERT_TRUE(select_menu_item("Save Screenshot"));
    press(game, "Control_L");
    rgb_image shot;
    ASSERT_TRUE(read_screenshot(0, shot));

    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.height, 240);
    EXPECT_EQ(shot.bit_depth, 8);
    // Color type 2 is PNG's plain RGB, without palette or alpha.
    EXPECT_EQ(shot.color_type, 2);
    for (int x = 40; x <= 300; ++x) {
        const rgb p = pixel_of(shot, x, 55);
        // The sum is 0 only if all three channels are. ASSERT stops at the first wrong pixel
        // instead of reporting up to 261 of them.
        ASSERT_EQ(p.r + p.g + p.b, 0) << "frame at " << x;
    }
    int white = 0;
    // The score line has 17 characters of 6 pixels each, so its text covers x from 10 to 111.
    for (int y = 180; y <= 189; ++y)
        for (int x = 10; x < 10 + 17 * 6; ++x) {
            const rgb p = pixel_of(shot, x, y);
            // White comes out as 248, 252, 248 because a screen with 5, 6 and 5 bits per channel
            // drops the low 3, 2 and 3 bits of 255. The comparison adds 0 or 1.
            white += p.r == 248 && p.g == 252 && p.b == 248;
        }
    EXPECT_GT(white, 100) << "the score line in white";
    EXPECT_TRUE(shows_text(shot, 10, 180, "North 00 South 00", WHITE));
    EXPECT_TRUE(shows_text(shot, 10, 30, "South to play", CYAN));

    board_pictures pictures;
    ASSERT_TRUE(load_board_pictures(folder, pictures));
    // Each pit starts with 4 stones. South's move empties pit 0 and brings pits 1 to 4 to 5;
    // North's empties pit 11, puts 1 in pit 0 and brings pits 1 to 3 to 6. The 48 stones are all
    // still on the board.
    const std::array<int, 12> expected = {1, 6, 6, 6, 5, 4, 4, 4, 4, 4, 4, 0};
    EXPECT_EQ(read_pits(shot, pictures), expected);
}

TEST_F(GameFlow, SavedSettingsAreWrittenAndReadAtTheNextStart) {
    start();
    press(game, "Return");
    ASSERT_TRUE(menu_shows_selected("Back to game"));
    ASSERT_TRUE(select_menu_item("Game mode"));
    press(game, "Right"); // Human vs Human
    ASSERT_TRUE(select_menu_item("Game rules"));
    press(game, "Right"); // Mancala
    ASSERT_TRUE(select_menu_item("Initial stones"));
    press(game, "Right"); // 5
    ASSERT_TRUE(select_menu_item("Level"));
    press(game, "Right"); // 2
    ASSERT_TRUE(select_menu_item("Save config"));
    press(game, "Control_L");
    const std::string expected =
        settings_file_text(settings_with({{&game_record::game_mode, 1},
                                          {&game_record::game_rules, 1},
                                          {&game_record::level, 2},
                                          {&game_record::init_stones, 5}}));
    // The key press returns before the game has written the file, so the file is read again until
    // its whole text matches; a partly written file only means another try.
    ASSERT_TRUE(
        wait_until([&] { return read_text_file(folder + "/mancala.cfg") == expected; }, 5000))
        << read_text_file(folder + "/mancala.cfg");
    ASSERT_TRUE(select_menu_item("Exit"));
    press(game, "Control_L");
    press(game, "Alt_L");
    // The first game must have ended before start() runs again, as the second start overwrites the
    // process id that TearDown would need to kill the first.
    ASSERT_EQ(wait_for_exit(game, 10000), 0);

    start();
    press(game, "Return");
    // All four lines are grey because a newly started game highlights "Back to game", not the line
    // that was changed last.
    ASSERT_TRUE(screen_shows([](const rgb_image &s) {
        return menu_value_shows(s, "Game mode", "Human vs Human", GREY) &&
               menu_value_shows(s, "Game rules", "Mancala ", GREY) &&
               menu_value_shows(s, "Initial stones", "5", GREY) &&
               menu_value_shows(s, "Level", "2", GREY);
    }));
    press(game, "Control_L");
    ASSERT_TRUE(screen_shows([](const rgb_image &s) {
        return shows_text(s, 10, 10, "Human vs Human", {255, 255, 0});
    }));
}

TEST_F(GameFlow, TheComputerAnswersAMoveOfSouth) {
    start();
    press(game, "Return");
    ASSERT_TRUE(menu_shows_selected("Back to game"));
    press(game, "Control_L");
    ASSERT_TRUE(board_shows_score("North 00 South 00"));
    press(game, "Control_L"); // South plays pit 0
    // The loop lets North move before it reads the next key.
    rgb_image shot;
    ASSERT_TRUE(save_screenshot_from_the_board(0, shot));
    EXPECT_TRUE(shows_text(shot, 10, 30, "South to play", CYAN));
    board_pictures pictures;
    ASSERT_TRUE(load_board_pictures(folder, pictures));
    const std::array<int, 12> pits = read_pits(shot, pictures);
    int north_empty = 0, total = 0;
    for (int pit = 0; pit < 12; ++pit) {
        // Checked before the sum, so that a negative reading cannot pass as a lower total.
        ASSERT_GE(pits[pit], 0) << "pit " << pit;
        total += pits[pit];
        // Pits 6 to 11 are North's; the condition adds 1 for each empty one.
        north_empty += pit >= 6 && pits[pit] == 0;
    }
    // North's four stones must stop short of pit 0 for this to hold: from pit 6 or 7 they end at
    // pit 10 or 11, while from pit 8 the last one would land in pit 0.
    EXPECT_EQ(pits[0], 0) << "South's move";
    // South's four stones end at pit 4 and leave North's side alone, so the one empty pit there is
    // the pit North played.
    EXPECT_EQ(north_empty, 1) << "North emptied one of its pits";
    // 12 pits of 4 stones make 48; captured stones leave the pits, so the total can only be lower.
    EXPECT_LE(total, 48);
}

TEST_F(GameFlow, ExitAskedAndConfirmedEndsWithStatusZero) {
    start();
    press(game, "Return");
    ASSERT_TRUE(menu_shows_selected("Back to game"));
    ASSERT_TRUE(select_menu_item("Exit"));
    press(game, "Control_L");
    const auto prompt_shows = [](const rgb_image &s) {
        return shows_text(s, 140, 100, "press B to confirm !", {255, 0, 0});
    };
    ASSERT_TRUE(screen_shows(prompt_shows));
    press(game, "Escape"); // declined: back in the menu
    // Without this wait the next check for the prompt could be met by the old one, still on the
    // screen, and would not show that Exit asked again.
    ASSERT_TRUE(screen_shows([&](const rgb_image &s) { return !prompt_shows(s); }))
        << "the prompt stayed after Esc";
    // The highlight is still on "Exit", so no line has to be selected first.
    press(game, "Control_L");
    ASSERT_TRUE(screen_shows(prompt_shows)) << "Exit asked again";
    press(game, "Alt_L");
    EXPECT_EQ(wait_for_exit(game, 10000), 0) << "stderr: " << stderr_of(game);
}

TEST_F(GameFlow, ReturnTabAndBackspaceTogetherQuitFromTheMenu) {
    start();
    press(game, "Return");
    ASSERT_TRUE(menu_shows_selected("Back to game"));
    // The keys go down together and come up together; three single presses would never have them
    // held at the same time.
    press_together(game, {"Return", "Tab", "BackSpace"});
    EXPECT_EQ(wait_for_exit(game, 10000), 0);
}

// A 15-bit display gives the window, and so the screen, an RGB555 format: the screenshot still
// holds what the window shows, to the low bits its 5-bit channels lack.
class FifteenBitDisplay : public game_flow {
  protected:
    // Only the depth differs from the usual desktop, so the same positions and text checks apply.
    void SetUp() override { set_up_on("320x240x15"); }
};

TEST_F(FifteenBitDisplay, TheScreenshotHoldsWhatTheWindowShows) {
    start();
    press(game, "Return");
    ASSERT_TRUE(menu_shows_selected("Back to game"));
    press(game, "Control_L");
    ASSERT_TRUE(board_shows_score("North 00 South 00"));
    rgb_image shot;
    ASSERT_TRUE(save_screenshot_from_the_board(0, shot));
    EXPECT_TRUE(shows_text(shot, 10, 180, "North 00 South 00", WHITE));
    EXPECT_TRUE(shows_text(shot, 10, 30, "South to play", CYAN));
    int differing = 0;
    rgb_image window;
    const bool same = wait_until(
        [&] {
            // -1 stands for a failed capture, so that it cannot pass as 0 differing pixels. The
            // allowance of 7 is the most that the three low bits missing from a 5-bit channel can
            // make up.
            differing = capture_screen(game, window) ? count_pixels_apart(shot, window, 1, 7) : -1;
            return differing == 0;
        },
        5000);
    EXPECT_TRUE(same) << differing << " of 320x240 window pixels differ from the screenshot";
}

TEST_F(GameFlow, AMissingStonePictureEndsTheGameWithAMessage) {
    // Only this test's copy of the run folder loses the picture. The menu still comes up without
    // it; the game ends when the board is asked for.
    std::remove((folder + "/images/stone05-50x50.png").c_str());
    start();
    press(game, "Return");
    ASSERT_TRUE(menu_shows_selected("Back to game"));
    press(game, "Control_L");
    EXPECT_EQ(wait_for_exit(game, 10000), 1);
    EXPECT_EQ(stderr_of(game), "unable to load ./images/stone05-50x50.png\n");
}

TEST_F(GameFlow, AVideoBackEndThatCannotStartIsReported) {
    // Started without start(), which would wait for a window that never comes. The display given
    // here is not the fixture's server, and the driver entry survives because start_program clears
    // SDL_VIDEODRIVER before it applies the entries.
    ASSERT_TRUE(start_game(game, folder, ":4097", {"SDL_VIDEODRIVER=x11"}));
    EXPECT_EQ(wait_for_exit(game, 10000), 1);
    EXPECT_NE(stderr_of(game).find("mancala: cannot open the display"), std::string::npos)
        << stderr_of(game);
}

} // namespace
