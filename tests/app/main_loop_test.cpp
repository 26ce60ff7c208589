// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/main_loop.h"
#include "device/cpu_clock.h"
#include "game/game_state.h"
#include "gfx/board_view.h"
#include "gfx/pictures.h"
#include "gfx/screen.h"
#include "platform/buttons.h"
#include "platform/glibc_rand.h"
#include "platform/pause.h"
#include "platform/quit_request.h"
#include "support/board_helpers.h"
#include "support/dummy_screen.h"
#include "support/fake_clock.h"
#include "support/key_codes.h"
#include "support/pause_recorder.h"
#include "support/temp_dir.h"
#include "support/test_pictures.h"
#include "ui/settings_menu.h"

namespace {

// Drives main_loop_pass one pass at a time with a test screen, a fake clock and queued keys and
// clicks, then looks at what the pass left in game_state, redraw_requested and the main_loop_state
// carried between passes. Input is queued before a pass, or from an idle hook while the pass waits
// for it. The touch tests go further and compare the whole outcome of two passes. Input, clock and
// game are globals, so SetUp puts them in a known state, and tests that loop over cases reset what
// the previous case left.
class MainLoop : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { folder = enter_plain_pictures_folder(); }
    static void TearDownTestSuite() { folder.reset(); }

    // The stone count is set before new_game, which deals the pits with it. redraw_requested is
    // cleared last, so a request found after a pass was made by that pass and not by the setup.
    void SetUp() override {
        open_test_screen();
        forget_pictures();
        reset_input();
        start_fake_clock(1000);
        game_state = {};
        game_state.init_stones = 4;
        game_state.level = 1;
        game_state.game_mode = MODE_HUMAN_HUMAN;
        new_game();
        redraw_requested = 0;
    }
    void TearDown() override {
        reset_input();
        stop_fake_clock();
    }

    // Stands in for real sleeping during a test. It counts the idle slices, and its on_idle hook
    // lets a test queue input while the loop is waiting.
    pause_recorder no_sleep;
    // googletest builds a new fixture object for each test, so this starts fresh there. Loops
    // within one test have to assign {} themselves.
    main_loop_state state;
    static std::unique_ptr<temp_dir> folder;
};

std::unique_ptr<temp_dir> MainLoop::folder;

TEST_F(MainLoop, LeftAndRightMoveTheCursorOfTheSideToMoveWithWrap) {
    const struct {
        int side, column;
        uint8_t key;
        int expected;
    } cases[] = {
        {SOUTH, 0, KEY_RIGHT, 1}, {SOUTH, 5, KEY_RIGHT, 0}, {SOUTH, 0, KEY_LEFT, 5},
        {SOUTH, 3, KEY_LEFT, 2},  {NORTH, 5, KEY_RIGHT, 0}, {NORTH, 0, KEY_LEFT, 5},
    };
    for (const auto &c : cases) {
        game_state.side_to_move = c.side;
        // Both cursors start at 2 before the moving side's is set, so a 2 left on the other side
        // shows that the key moved one cursor only.
        game_state.cursor = {2, 2};
        game_state.cursor[c.side] = c.column;
        // The fake clock stands still between cases and the first two both press Right, so with
        // the old state the second press could be taken for a repeat that came too early.
        state = {};
        push_key(c.key, true);
        main_loop_pass(state);
        EXPECT_EQ(game_state.cursor[c.side], c.expected) << c.side << " " << c.column;
        EXPECT_EQ(game_state.cursor[1 - c.side], 2) << "the other cursor stays";
        EXPECT_EQ(redraw_requested, 1);
        reset_input();
    }
}

TEST_F(MainLoop, CombinationsOfDirectionsDoNothing) {
    for (uint8_t second : {KEY_RIGHT, KEY_UP}) {
        reset_input();
        state = {};
        game_state.cursor[SOUTH] = 2;
        push_key(KEY_LEFT, true);
        push_key(second, true);
        main_loop_pass(state); // reads Left alone: moves
        EXPECT_EQ(game_state.cursor[SOUTH], 1);
        main_loop_pass(state); // redraws, then reads Left with the second key: no exact match
        EXPECT_EQ(game_state.cursor[SOUTH], 1);
        EXPECT_EQ(redraw_requested, 0);
        // The pair is recorded as accepted although it moved nothing, so the mask holds both bits.
        EXPECT_EQ(state.repeats.accepted_mask,
                  BUTTON_LEFT | (second == KEY_UP ? BUTTON_UP : BUTTON_RIGHT));
    }
}

TEST_F(MainLoop, AHeldButtonRepeatsOnlyAfterMoreThanTwoHundredMilliseconds) {
    const struct {
        // The limit itself is still ignored: 1200 - 1000 is 200 ms, 1201 - 1000 is 201. In the
        // second row 4294900000 us is just below 2^32, and 4295100000 wraps to 132704. Unsigned
        // subtraction still gives 200000 us, then 201000 for the last time.
        uint32_t first_ms, ignored_ms, accepted_ms;
    } cases[] = {
        {1000, 1200, 1201}, {4294900, 4295100, 4295101}, // the microsecond time wraps in between
    };
    for (const auto &c : cases) {
        reset_input();
        state = {};
        game_state.cursor[SOUTH] = 0;
        // Pressed once and not released, so the second move can come only from the button being
        // held.
        push_key(KEY_RIGHT, true);
        fake_now_ms = c.first_ms;
        main_loop_pass(state);
        EXPECT_EQ(game_state.cursor[SOUTH], 1);
        fake_now_ms = c.ignored_ms;
        main_loop_pass(state);
        EXPECT_EQ(game_state.cursor[SOUTH], 1) << c.ignored_ms;
        // If the ignored reading had renewed the time, the pass at 1201 ms would be only 1 ms
        // after it and would be ignored too, and a held button would not repeat while passes kept
        // coming.
        EXPECT_EQ(state.repeats.accepted_time_us, c.first_ms * 1000u) << "kept while ignoring";
        fake_now_ms = c.accepted_ms;
        main_loop_pass(state);
        EXPECT_EQ(game_state.cursor[SOUTH], 2) << c.accepted_ms;
    }
}

// Escape counts as soon as it is among the held buttons, whereas a direction needs an exact match.
// So the menu opens and the cursor stays at 3 although Left is down as well.
TEST_F(MainLoop, EscapeWithAnotherButtonOpensTheMenuAndNothingElse) {
    game_state.cursor[SOUTH] = 3;
    push_key(KEY_ESC, true);
    push_key(KEY_LEFT, true);
    // The menu waits for both to be released, then Left Shift leaves it without applying.
    push_key(KEY_ESC, false);
    push_key(KEY_LEFT, false);
    push_key(KEY_LEFTSHIFT, true);
    push_key(KEY_LEFTSHIFT, false);
    button_sample sample;
    read_buttons(&sample); // Escape alone: the pass then reads Escape and Left together
    main_loop_pass(state);
    EXPECT_EQ(game_state.cursor[SOUTH], 3);
    EXPECT_EQ(redraw_requested, 1);
    EXPECT_EQ(state.repeats.accepted_mask, BUTTON_ESCAPE | BUTTON_LEFT);
    EXPECT_EQ(held_buttons, 0u) << "the menu ran and read the keys up to Left Shift";
}

TEST_F(MainLoop, PlayButtonsWaitForEveryButtonToBeReleasedBeforeTheNextReading) {
    game_state.cursor[SOUTH] = 3;
    push_key(KEY_LEFTCTRL, true);
    main_loop_pass(state); // South plays pit 3: 4, 5, 6 and 7 gain a stone
    EXPECT_EQ(redraw_requested, 1);
    EXPECT_EQ(game_state.pits[3], 0);
    ASSERT_EQ(game_state.side_to_move, NORTH);
    // Right pressed while Ctrl is still down: without the release wait the next reading would
    // see Ctrl and Right together and play North's pit 11; with it Right goes by unseen.
    push_key(KEY_RIGHT, true);
    push_key(KEY_LEFTCTRL, false);
    push_key(KEY_RIGHT, false);
    push_key(KEY_LEFT, true);
    main_loop_pass(state);
    // North's pits run against the columns, pit 11 - column, so pit 11 is column 0, where its
    // cursor starts. Its four stones show it was not played, and the cursor at 5 is Left wrapping
    // round from 0.
    EXPECT_EQ(game_state.pits[11], 4);
    EXPECT_EQ(game_state.side_to_move, NORTH);
    EXPECT_EQ(game_state.cursor[NORTH], 5);
    EXPECT_EQ(state.repeats.accepted_mask, BUTTON_LEFT);
}

// A play button works alongside a direction. Left no longer matches exactly once Ctrl joins it, so
// the cursor stays at 1 while that pit is played.
TEST_F(MainLoop, PlayWithLeftHeldPlaysThePitAndLeavesTheCursor) {
    game_state.cursor[SOUTH] = 2;
    push_key(KEY_LEFT, true);
    push_key(KEY_LEFTCTRL, true);
    main_loop_pass(state); // Left alone moves to column 1
    main_loop_pass(state); // Left and Ctrl: the pit under the cursor is played
    EXPECT_EQ(game_state.cursor[SOUTH], 1);
    EXPECT_EQ(game_state.pits[1], 0);
    EXPECT_EQ(game_state.side_to_move, NORTH);
}

TEST_F(MainLoop, PlayButtonsDoNothingOnceTheGameIsOver) {
    game_state.game_over = GAME_FINISHED;
    push_key(KEY_LEFTALT, true);
    main_loop_pass(state);
    EXPECT_EQ(redraw_requested, 0);
    // The press is still recorded as accepted; only its effect on the game is dropped.
    EXPECT_EQ(state.repeats.accepted_mask, BUTTON_LALT);
}

TEST_F(MainLoop, ARequestedRedrawIsDrawnAndShownBeforeTheButtonsAreRead) {
    // Filled with another colour first, so the board colours found below must come from the
    // drawing done in this pass. Pixel (40, 80) lies in the first cell of North's row, which holds
    // four stones.
    fill_screen(0xFFFF);
    redraw_requested = 1;
    // Left Shift changes nothing in the game here, so its bit in the masks shows that the buttons
    // were read while redraw_requested stays 0.
    push_key(KEY_LEFTSHIFT, true);
    main_loop_pass(state);
    EXPECT_EQ(redraw_requested, 0);
    EXPECT_EQ(screen_pixel(0, 0), screen_value(BOARD_COLOUR));
    EXPECT_EQ(screen_pixel(40, 80), screen_value(stone_colour(4)));
    EXPECT_EQ(state.previous_mask, BUTTON_LSHIFT);
    EXPECT_EQ(state.repeats.accepted_mask, BUTTON_LSHIFT);
}

TEST_F(MainLoop, ComputerAgainstComputerTakesOneReadingPerPassWithoutWaiting) {
    game_state.game_mode = MODE_CPU_CPU;
    // A stale value for the pass to overwrite: with nothing pressed, finding 0 afterwards proves
    // that a reading took place.
    state.previous_mask = BUTTON_RIGHT;
    main_loop_pass(state);
    EXPECT_EQ(state.previous_mask, 0u);
    EXPECT_EQ(state.repeats.accepted_mask, 0u);
    EXPECT_EQ(no_sleep.idle_slices(), 0);
}

TEST_F(MainLoop, WithNothingHeldTheLoopSleepsUntilTheNextEvent) {
    const struct {
        int32_t mode, game_over;
        bool waits;
    } cases[] = {
        {MODE_HUMAN_HUMAN, GAME_IN_PLAY, true},
        {MODE_HUMAN_CPU, GAME_FINISHED, true},
        {MODE_CPU_CPU, GAME_FINISHED, true},
    };
    for (const auto &c : cases) {
        reset_input();
        pause_recorder pauses;
        state = {};
        game_state.game_mode = c.mode;
        game_state.game_over = c.game_over;
        game_state.side_to_move = SOUTH;
        game_state.cursor[SOUTH] = 0;
        redraw_requested = 0;
        // The key arrives in the third slice, so a pass that waits ends with exactly 3. Without
        // this press nothing would wake the loop.
        pauses.on_idle([](int slices) {
            if (slices == 3)
                push_key(KEY_RIGHT, true);
        });
        main_loop_pass(state);
        EXPECT_EQ(pauses.idle_slices(), 3) << c.mode;
        EXPECT_TRUE(pauses.pauses().empty()) << c.mode;
        // Two computers leave no human turn to act on, so here the press only ends the wait and is
        // read by the following pass.
        if (c.mode != MODE_CPU_CPU) {
            EXPECT_EQ(game_state.cursor[SOUTH], 1) << "the press is acted on in the same pass";
        } else {
            main_loop_pass(state); // the next pass reads the press
            EXPECT_EQ(game_state.cursor[SOUTH], 1);
        }
    }
}

// The middle of the cell of the pit under side's cursor at column.
int cell_middle_x(int column) {
    // Cells are 50 pixels wide and start at x = 10: column 0 has its middle at 35, column 5 at
    // 285.
    return 10 + 50 * column + 25;
}
int cell_middle_y(int side) {
    // The rows are 50 pixels high with their tops at 56 and 106, which puts the middles at 81 for
    // North and 131 for South.
    return side == NORTH ? 56 + 25 : 106 + 25;
}

// What a pass left: the whole game_state, the pauses it made and the board it shows.
struct pass_outcome {
    game_record game;
    std::vector<uint32_t> pauses;
    int redraw;
    std::vector<uint16_t> board;
};

// Draws the game after the pass because a pass may only ask for a redraw and leave it to the next
// one; the screen could otherwise still show the board before the move.
pass_outcome outcome_of_pass(main_loop_state &state) {
    pause_recorder pauses;
    redraw_requested = 0;
    main_loop_pass(state);
    draw_game();
    return {game_state, pauses.pauses(), redraw_requested, screen_pixels()};
}

// Works byte by byte, so a field added later is covered without a change here. A field that
// pointed to data elsewhere would be compared by its address only.
bool same_game(const game_record &a, const game_record &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(MainLoop, ATouchedPitOfTheSideToMoveIsPlayedAsItsCursorThereAndAWould) {
    const pit_row opening = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    // In the capture, three stones from pit 4 land in 5, 6 and 7 and bring North's pits 6 and 7 to
    // 2 and 3, the totals Awari takes. In the last case pit 0 would only feed pit 1 while North
    // has no stones; pit 5 could reach North, so pit 0 is refused.
    const struct {
        const char *what;
        int32_t rules;
        int side, cursor, column;
        pit_row pits;
        bool played;
    } cases[] = {
        {"the pit under the cursor", RULES_AWARI, SOUTH, 0, 0, opening, true},
        {"a pit right of the cursor", RULES_AWARI, SOUTH, 0, 3, opening, true},
        {"North's pit at column 4, pit 7", RULES_AWARI, NORTH, 1, 4, opening, true},
        {"a Mancala move into the store", RULES_MANCALA, SOUTH, 5, 2, opening, true},
        {"a capture", RULES_AWARI, SOUTH, 0, 4, {0, 0, 0, 0, 3, 0, 1, 2, 1, 4, 4, 4}, true},
        {"an empty pit", RULES_AWARI, SOUTH, 0, 1, {4, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, false},
        {"a pit that leaves the empty row empty",
         RULES_AWARI,
         SOUTH,
         5,
         0,
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        game_state.game_rules = c.rules;
        game_state.pits = c.pits;
        game_state.side_to_move = c.side;
        game_state.cursor = {3, 3};
        game_state.cursor[c.side] = c.cursor;
        // Kept before the pass changes game_state, so that the touch and the key press start from
        // the same game.
        const game_record start = game_state;

        reset_input();
        state = {};
        push_click(cell_middle_x(c.column), cell_middle_y(c.side));
        const pass_outcome touched = outcome_of_pass(state);

        game_state = start;
        // The second run starts with the cursor already on the touched column. The two records can
        // be equal only if the touch moved the cursor there itself.
        game_state.cursor[c.side] = c.column;
        reset_input();
        state = {};
        push_key(KEY_LEFTCTRL, true);
        const pass_outcome played = outcome_of_pass(state);

        EXPECT_TRUE(same_game(touched.game, played.game));
        // Holds for refused moves too: touching a pit that can't be played still moves the cursor
        // to it.
        EXPECT_EQ(touched.game.cursor[c.side], c.column);
        EXPECT_EQ(touched.game.pits != c.pits, c.played);
        EXPECT_EQ(touched.pauses, played.pauses) << "the same animation";
        EXPECT_EQ(touched.redraw, played.redraw);
        EXPECT_TRUE(touched.board == played.board) << "the same board shown";
    }
}

TEST_F(MainLoop, ATouchAnywhereButThePitsOfAHumanToMoveDoesNothing) {
    // The points beside the board are the first ones outside it: x = 9 and x = 310 (10 + 6 * 50),
    // y = 55 and y = 156 (106 + 50). The side to move is the one whose row is nearest, so a limit
    // off by one would play a pit.
    const struct {
        const char *what;
        int x, y;
        int32_t mode, game_over;
        int side;
    } cases[] = {
        {"North's pit with South to move", cell_middle_x(2), cell_middle_y(NORTH), MODE_HUMAN_HUMAN,
         GAME_IN_PLAY, SOUTH},
        {"South's pit with North to move", cell_middle_x(2), cell_middle_y(SOUTH), MODE_HUMAN_HUMAN,
         GAME_IN_PLAY, NORTH},
        {"the status lines", 40, 25, MODE_HUMAN_HUMAN, GAME_IN_PLAY, SOUTH},
        {"the score", 60, 184, MODE_HUMAN_HUMAN, GAME_IN_PLAY, SOUTH},
        {"South's arrow", 25, 160, MODE_HUMAN_HUMAN, GAME_IN_PLAY, SOUTH},
        {"the frame above North's row", 100, 55, MODE_HUMAN_HUMAN, GAME_IN_PLAY, NORTH},
        {"the frame below South's row", 100, 156, MODE_HUMAN_HUMAN, GAME_IN_PLAY, SOUTH},
        {"left of the board", 9, 120, MODE_HUMAN_HUMAN, GAME_IN_PLAY, SOUTH},
        {"right of the board", 310, 120, MODE_HUMAN_HUMAN, GAME_IN_PLAY, SOUTH},
        {"a pit once the game is over", cell_middle_x(1), cell_middle_y(SOUTH), MODE_HUMAN_HUMAN,
         GAME_FINISHED, SOUTH},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        new_game();
        game_state.game_mode = c.mode;
        game_state.game_over = c.game_over;
        game_state.side_to_move = c.side;
        game_state.cursor = {2, 4};
        const game_record start = game_state;
        reset_input();
        state = {};
        push_click(c.x, c.y);
        const pass_outcome touched = outcome_of_pass(state);
        EXPECT_TRUE(same_game(touched.game, start));
        EXPECT_TRUE(touched.pauses.empty());
        EXPECT_EQ(touched.redraw, 0);
    }
}

TEST_F(MainLoop, ATouchInAGameOfTwoComputersLeavesThemToTheirOwnMoves) {
    game_state.game_mode = MODE_CPU_CPU;
    const game_record start = game_state;
    // The same seed is set before both passes, so the computer draws the same random numbers and
    // the touch is the only difference between them.
    glibc_srand(7);
    const pass_outcome alone = outcome_of_pass(state);
    ASSERT_FALSE(same_game(alone.game, start)) << "the computer moved";

    game_state = start;
    state = {};
    glibc_srand(7);
    // On a pit of the side that is to move once the computer has moved.
    ASSERT_EQ(alone.game.side_to_move, other_side(start.side_to_move));
    push_click(cell_middle_x(3), cell_middle_y(alone.game.side_to_move));
    const pass_outcome touched = outcome_of_pass(state);
    EXPECT_TRUE(same_game(touched.game, alone.game));
    EXPECT_EQ(touched.pauses, alone.pauses);
}

TEST_F(MainLoop, ATouchWakesTheWaitingLoopAndIsPlayedInTheSamePass) {
    no_sleep.on_idle([](int slices) {
        if (slices == 2)
            push_click(cell_middle_x(5), cell_middle_y(SOUTH));
    });
    main_loop_pass(state);
    EXPECT_EQ(no_sleep.idle_slices(), 2);
    EXPECT_EQ(game_state.cursor[SOUTH], 5);
    EXPECT_EQ(game_state.pits[5], 0);
    EXPECT_EQ(game_state.side_to_move, NORTH);
}

// Runs in the child of an exit test, after the exit handler: what it left behind, written as
// the sanitizers write their reports at exit, straight to the error stream's descriptor.
int report_fd = -1;
void report_what_the_exit_handler_did() {
    char line[96];
    // Output goes to report_fd, a duplicate made beforehand, so the line gets out even if
    // descriptor 2 has been closed. fcntl returns -1 for a closed descriptor, which is how the two
    // states are told apart.
    const int n =
        std::snprintf(line, sizeof line, "clock %d MHz, error stream %s\n", current_clock_mhz,
                      fcntl(STDERR_FILENO, F_GETFD) == -1 ? "closed" : "open");
    // Aborting ends the child by a signal, which cannot pass for an exit with status 0.
    if (write(report_fd, line, n) < 0)
        std::abort();
}

TEST_F(MainLoop, AQuitSignalRunsTheExitHandlerAndEndsWithStatusZero) {
    // The clock is set to 400 first, so the 200 in the report shows that the handler changed it.
    // The pause hook is removed to make the hour's pause a real one, which the signal has to cut
    // short. Status 3 would mean that the pause returned without ending the program.
    EXPECT_EXIT(
        {
            alarm(30); // a child that never sees the signal must not run on
            report_fd = dup(STDERR_FILENO);
            std::atexit(report_what_the_exit_handler_did); // runs after the handler
            std::atexit(exit_handler);
            install_quit_signals();
            set_cpu_clock(400);
            set_pause_hook(nullptr);
            std::raise(SIGTERM);
            pause_us(3600u * 1000000u);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "clock 200 MHz, error stream open");
}

// What the screen showed below the score while the game paused, at the last pause.
int red_pixels_during_pause = -1;
uint32_t paused_us = 0;

int red_pixels_below_the_score() {
    int count = 0;
    // Mapped to the screen's own 16-bit format, so it can be compared directly with the stored
    // pixels.
    const uint16_t red = static_cast<uint16_t>(map_color(255, 0, 0));
    for (int y = 200; y < 210; ++y)
        for (int x = 10; x < 112; ++x)
            count += *pixel_at(x, y) == red ? 1 : 0;
    return count;
}

// A shot that cannot be written says so for a second, as a failed save of the settings does, and
// keeps its number for the next try; one that is written shows nothing.
TEST_F(MainLoop, AFailedScreenshotSaysSoAndKeepsItsNumber) {
    std::filesystem::remove_all("scr");
    // The message has to be looked for during the pause, because the board is drawn over it before
    // the pass returns.
    set_pause_hook([](uint32_t duration_us) {
        red_pixels_during_pause = red_pixels_below_the_score();
        paused_us = duration_us;
    });
    // The case without the folder comes first, right after scr was removed; the second case then
    // creates it.
    for (const bool folder_there : {false, true}) {
        SCOPED_TRACE(folder_there ? "scr/ there" : "no scr/");
        if (folder_there)
            std::filesystem::create_directory("scr");
        red_pixels_during_pause = -1;
        reset_input();
        game_state.screenshot_index = 4;
        game_state.screenshot_requested = 1;
        // A held key keeps the pass from waiting for input, which it does when nothing is pressed.
        push_key(KEY_RIGHT, true);
        main_loop_pass(state);
        if (folder_there) {
            EXPECT_EQ(game_state.screenshot_index, 5);
            EXPECT_TRUE(std::filesystem::is_regular_file("scr/screenshot_4.png"));
            EXPECT_EQ(red_pixels_during_pause, -1) << "no pause";
        } else {
            EXPECT_EQ(game_state.screenshot_index, 4);
            // A lower bound rather than an exact count, so the test does not depend on the precise
            // shapes of the letters.
            EXPECT_GT(red_pixels_during_pause, 20) << "\"Can't save file !\" in red";
            EXPECT_EQ(paused_us, MENU_MESSAGE_US);
        }
        EXPECT_EQ(red_pixels_below_the_score(), 0) << "the board is drawn again without it";
    }
    set_pause_hook(nullptr);
    // The suite shares one folder, so the shot is removed before other tests run there.
    std::filesystem::remove_all("scr");
}

TEST_F(MainLoop, AnUnknownModeBehavesAsHumanAgainstHuman) {
    game_state.game_mode = 9;
    // With North to move, the key shows that this side is also played by hand in such a mode.
    game_state.side_to_move = NORTH;
    push_key(KEY_RIGHT, true);
    main_loop_pass(state);
    EXPECT_EQ(game_state.cursor[NORTH], 1);
}

TEST(MainLoopStart, InitSettingsSetsTheDefaultsAndStartsAGame) {
    temp_dir empty; // no mancala.cfg
    game_state = {};
    // A value no fresh deal would leave, so the 4 found later proves that init_settings started a
    // new game. The test does not use the fixture, so nothing else has prepared the state.
    game_state.pits[0] = 99;
    init_settings();
    EXPECT_EQ(game_state.cpu_clock, 200);
    EXPECT_EQ(game_state.init_stones, 4);
    EXPECT_EQ(game_state.level, 1);
    EXPECT_EQ(game_state.board_color, 0);
    EXPECT_EQ(game_state.game_mode, MODE_HUMAN_CPU);
    EXPECT_EQ(game_state.game_rules, RULES_AWARI);
    EXPECT_EQ(game_state.pits[0], 4);
    EXPECT_EQ(game_state.cpu_side, NORTH);
}

} // namespace
