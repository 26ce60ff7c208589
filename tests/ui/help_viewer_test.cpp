// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <string>

#include "gfx/pictures.h"
#include "gfx/screen.h"
#include "platform/buttons.h"
#include "support/pause_recorder.h"
#include "support/temp_dir.h"
#include "ui/help_text.h"
#include "ui/help_viewer.h"
#include "ui/menu_input.h"

namespace {

// Drives the help viewer with queued key events and a clock the test moves by hand, then checks
// the scroll position or the pixels drawn. The text, its line count and the top line are globals
// that outlive a test, so the fixture resets the count and position before each one. Scrolling
// tests load a numbered file, press keys and read help_top; drawing tests load a file, draw one
// page and look at the screen. Tests of a whole visit queue their input first and then call the
// viewer, which reads it through to its end.
std::string numbered_lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

class HelpViewer : public ::testing::Test {
  protected:
    void SetUp() override {
        start_test_input();
        forget_pictures();
        help_line_count = -1;
        help_top = 0;
    }

    void TearDown() override { stop_test_input(); }

    void load_lines(int count) {
        // The count goes back to -1 before each load, as in SetUp, so that a count from an earlier
        // file does not stand when the new one is read. The table tests load several files in one
        // test.
        help_line_count = -1;
        dir.write_file("help.txt", numbered_lines(count));
        load_help_text();
        state = {};
    }

    // One press held for one reading, a second after the previous one.
    void press(std::initializer_list<uint8_t> keys) {
        // A full second is well past the 150 ms in which a second press is ignored, so no press
        // here is lost to the one before it.
        fake_now_ms += 1000;
        queue_held_together(keys);
        EXPECT_EQ(help_viewer_pass(state), 0);
        // The releases queued with the presses are still unread after the pass. Dropping them
        // keeps them out of the next press.
        reset_input();
    }

    temp_dir dir;
    pause_recorder pauses;
    help_viewer_state state;
};

TEST_F(HelpViewer, ScrollsByLineAndPageWithinTheLimits) {
    const struct {
        int lines, top;
        uint8_t key;
        int expected;
    } cases[] = {
        {24, 0, KEY_RIGHT, 0},   {24, 22, KEY_DOWN, 23},  {24, 23, KEY_DOWN, 23},
        {30, 0, KEY_RIGHT, 24},  {30, 24, KEY_RIGHT, 24}, {30, 24, KEY_LEFT, 0},
        {49, 24, KEY_RIGHT, 24}, {50, 24, KEY_RIGHT, 48}, {60, 30, KEY_LEFT, 6},
        {60, 25, KEY_LEFT, 1},   {60, 24, KEY_LEFT, 0},   {30, 0, KEY_UP, 0},
        {30, 5, KEY_UP, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, top " + std::to_string(c.top) + ", key " +
                     std::to_string(c.key));
        load_lines(c.lines);
        help_top = c.top;
        press({c.key});
        EXPECT_EQ(help_top, c.expected);
    }
}

TEST_F(HelpViewer, WithNothingHeldItSleepsUntilTheNextPress) {
    load_lines(30);
    // The press arrives during the fifth slice of sleep, and the pass that was sleeping acts on it
    // itself: the top line has moved when it returns.
    pauses.on_idle([](int slices) {
        if (slices == 5)
            push_key(KEY_DOWN, true);
    });
    EXPECT_EQ(help_viewer_pass(state), 0);
    EXPECT_EQ(pauses.idle_slices(), 5);
    EXPECT_EQ(help_top, 1);
}

TEST_F(HelpViewer, DownWalksA24LineFileUntilTheLastLineIsOnTop) {
    load_lines(24);
    for (int i = 0; i < 30; ++i)
        press({KEY_DOWN});
    EXPECT_EQ(help_top, 23);
}

TEST_F(HelpViewer, ButtonsCountByTheirBitWhateverElseIsHeld) {
    load_lines(100);
    help_top = 50;
    // Up wins over Down and Left wins over Right: 50 goes to 49, Ctrl with Down brings back 50,
    // and Right with Left gives 50 - 24 = 26.
    press({KEY_DOWN, KEY_UP});
    EXPECT_EQ(help_top, 49);
    press({KEY_LEFTCTRL, KEY_DOWN});
    EXPECT_EQ(help_top, 50);
    press({KEY_RIGHT, KEY_LEFT});
    EXPECT_EQ(help_top, 26);
}

TEST_F(HelpViewer, ASecondPressWithin150msIsIgnoredEvenAfterARelease) {
    load_lines(100);
    // The wait is counted from the press that was accepted: the ones ignored at 100 and 150 ms do
    // not start it again, so 151 ms is enough.
    const struct {
        uint32_t after_ms;
        int expected_top;
    } presses[] = {{0, 1}, {100, 1}, {150, 1}, {151, 2}};
    const uint32_t first_ms = fake_now_ms;
    for (const auto &p : presses) {
        fake_now_ms = first_ms + p.after_ms;
        // The pass reads the release, then the new press.
        if (p.after_ms > 0)
            push_key(KEY_DOWN, false);
        push_key(KEY_DOWN, true);
        help_viewer_pass(state);
        EXPECT_EQ(help_top, p.expected_top) << p.after_ms << " ms";
    }
}

TEST_F(HelpViewer, EscapeLeavesAndTheNextOpeningShowsTheSamePage) {
    dir.write_file("help.txt", numbered_lines(60));
    // The first press is the one that chose "Help"; the viewer waits it out.
    for (uint8_t key : {KEY_LEFTCTRL, KEY_RIGHT, KEY_ESC})
        queue_press(key);
    EXPECT_EQ(help_viewer(), 1);
    EXPECT_EQ(help_top, 24);
    // No scrolling key is queued this time, so a top line of 24 can only come from the first
    // visit.
    for (uint8_t key : {KEY_LEFTCTRL, KEY_ESC})
        queue_press(key);
    EXPECT_EQ(help_viewer(), 1);
    EXPECT_EQ(help_top, 24);
}

TEST_F(HelpViewer, EnterTabAndBackspaceTogetherQuitWithStatusZero) {
    dir.write_file("help.txt", numbered_lines(60));
    EXPECT_EXIT(
        {
            queue_press(KEY_LEFTCTRL);
            queue_quit_combo();
            help_viewer();
        },
        ::testing::ExitedWithCode(0), "");
}

// The tests run without help.png, so the page is drawn over black.
TEST_F(HelpViewer, LongLinesAreCutAt53Columns) {
    // The line is written twice so that text running over from the first row would show up in the
    // second.
    const auto page_with = [this](const std::string &line) {
        help_line_count = -1;
        dir.write_file("help.txt", line + "\n" + line + "\n");
        load_help_text();
        draw_help_page();
        return grab_screen();
    };
    const std::string full_row(HELP_COLUMNS, '#');
    EXPECT_EQ(page_with(std::string(60, '#')), page_with(full_row));
    // One column fewer must look different, or the equality above would prove nothing.
    EXPECT_NE(page_with(std::string(HELP_COLUMNS - 1, '#')), page_with(full_row));
    // Nothing is drawn past the 53 cells.
    EXPECT_EQ(count_lit_pixels(318, 0, 319, 19, 0).other, 0);
}

// A row of accented letters holds 53 of them, as a row of plain ones does, and shows no letter cut
// in half.
TEST_F(HelpViewer, AccentedLinesAreCutAt53Characters) {
    const auto page_with = [this](const std::string &line) {
        help_line_count = -1;
        dir.write_file("help.txt", line + "\n");
        load_help_text();
        draw_help_page();
        return grab_screen();
    };
    std::string utf8, latin1;
    for (int i = 0; i < 60; ++i) {
        // The same letter takes two bytes here and one below, so 60 letters are 120 bytes against
        // 60. A cut made at 53 bytes would end inside a letter.
        utf8 += "\xC3\xA9";
        latin1 += "\xE9";
    }
    EXPECT_EQ(page_with(utf8), page_with(latin1));
    EXPECT_EQ(page_with(utf8), page_with(latin1.substr(0, HELP_COLUMNS)));
}

TEST_F(HelpViewer, RowsPastTheEndShowThePicture) {
    load_lines(30);
    help_top = 24;
    draw_help_page();
    const uint32_t cyan = map_color(0, 255, 255);
    for (int row = 0; row < HELP_ROWS; ++row) {
        const pixel_count text = count_lit_pixels(0, 10 * row, 317, 10 * row + 9, cyan);
        EXPECT_EQ(text.other, 0) << "row " << row;
        if (row < 6)
            EXPECT_GT(text.matching, 0) << "row " << row;
        else
            EXPECT_EQ(text.matching, 0) << "row " << row;
    }
}

TEST_F(HelpViewer, MissingFileShowsTheMessageInTheTopRow) {
    load_help_text();
    draw_help_page();
    const uint32_t cyan = map_color(0, 255, 255);
    // "no help file found !" is 20 cells: x 0..119.
    EXPECT_GT(count_lit_pixels(0, 0, 119, 9, cyan).matching, 0);
    EXPECT_EQ(count_lit_pixels(120, 0, 319, 9, cyan).matching, 0);
    EXPECT_EQ(count_lit_pixels(0, 10, 319, 239, cyan).matching, 0);
    press({KEY_DOWN});
    press({KEY_RIGHT});
    EXPECT_EQ(help_top, 0);
}

} // namespace
