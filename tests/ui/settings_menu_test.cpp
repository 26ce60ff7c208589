// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "gfx/font.h"
#include "gfx/pictures.h"
#include "gfx/screen.h"
#include "platform/buttons.h"
#include "platform/pointer.h"
#include "support/menu_lines.h"
#include "support/pause_recorder.h"
#include "support/saved_settings.h"
#include "support/temp_dir.h"
#include "ui/help_text.h"
#include "ui/menu_input.h"
#include "ui/settings_menu.h"

namespace {

namespace fs = std::filesystem;

// A game under way that no new_game could have produced.
void put_game_under_way() {
    // Unequal pits, filled stores and North to move each make fresh_board_of false, so a new game
    // cannot be mistaken for this one.
    game_state.pits = {0, 5, 5, 5, 5, 5, 4, 4, 4, 4, 4, 4};
    game_state.stores = {1, 2};
    game_state.side_to_move = NORTH;
}

// Leaves game_over out, so it also holds for a game that was resigned with its board untouched. It
// cannot be true together with fresh_board_of, which wants both stores empty.
bool game_under_way() {
    return game_state.pits[0] == 0 && game_state.pits[1] == 5 && game_state.stores[SOUTH] == 1 &&
           game_state.stores[NORTH] == 2 && game_state.side_to_move == NORTH;
}

// Requires the game to be in play as well, so a new board that still carried a resignation would
// not pass.
bool fresh_board_of(int stones) {
    return std::all_of(game_state.pits.begin(), game_state.pits.end(),
                       [stones](int32_t n) { return n == stones; }) &&
           game_state.stores[SOUTH] == 0 && game_state.stores[NORTH] == 0 &&
           game_state.side_to_move == SOUTH && game_state.game_over == GAME_IN_PLAY;
}

// Runs the menu one pass at a time on the global game_state. Opening the menu copies the settings
// into menu_settings, and the value buttons change that copy. Escape and the action items write it
// back to game_state, while left Shift leaves without doing so. Tests therefore set game_state
// before open(), look at menu_settings while the menu is up, and look at game_state after it was
// left or saved.
class SettingsMenu : public ::testing::Test {
  protected:
    // Some tests call this again between their cases to get the starting state back within one
    // fixture object. That also empties the input and restarts the clock.
    void SetUp() override {
        start_test_input();
        forget_pictures();
        start_fresh();
    }

    // The game under way and the menu as every test starts them.
    void start_fresh() {
        // The order matters: new_game lays out a board from the settings, and put_game_under_way
        // then writes over it. The other way round, the marked board would be lost. The tests rely
        // on these settings being Human vs CPU, 4 stones and level 1.
        game_state = settings_with();
        new_game();
        put_game_under_way();
        help_line_count = -1;
        help_top = 0;
        menu_selection = MENU_BACK_TO_GAME;
    }

    void TearDown() override { stop_test_input(); }

    // Only the state kept between passes is cleared here; menu_selection is left alone, which lets
    // a test see that it survives from one opening to the next.
    void open() {
        open_settings_menu();
        state = {};
    }

    // One reading holding exactly these keys, a second after the previous one.
    // Returns 1 when the menu was left.
    int press(std::initializer_list<uint8_t> keys) {
        // One second is longer than the 150 ms repeat wait, so each call can act even with the
        // same key as before.
        fake_now_ms += 1000;
        queue_held_together(keys);
        // The result is kept before the input is reset. The reset drops the releases still in the
        // queue, which the next pass would otherwise read first.
        const int left = settings_menu_pass(state);
        reset_input();
        return left;
    }

    // Sets the selection directly instead of walking to it, and drops the result of the pass.
    // Tests that need to know whether the menu was left set menu_selection and call press
    // themselves.
    void select_and_press(int item, std::initializer_list<uint8_t> keys) {
        menu_selection = item;
        press(keys);
    }

    temp_dir dir;
    pause_recorder pauses;
    settings_menu_state state;
};

TEST(SettingsMenuStart, FirstOpeningHighlightsBackToGame) {
    // A fresh process, so that no other test has moved the selection.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child hands the selection back as its exit status. This is a plain TEST because the
    // fixture's SetUp would set the selection itself.
    EXPECT_EXIT(std::exit(menu_selection), ::testing::ExitedWithCode(MENU_BACK_TO_GAME), "");
}

struct step_case {
    int item;
    int32_t game_record::*field; // in game_state and in the working copies
    int32_t start;
    uint8_t key;
    int expected;
};

// Mode, stones and level wrap: level 10 goes right to 1, and 4 stones go left to 8. The clock
// stops at its ends instead, so 425 goes right to 430 and 430 stays. Ctrl and Alt step as Left
// does. Starts outside the range are covered too: mode 5 goes left to 4 but right to 0, and rules
// 7 goes to 0.
const step_case STEP_CASES[] = {
    {MENU_GAME_MODE, &game_record::game_mode, 0, KEY_RIGHT, 1},
    {MENU_GAME_MODE, &game_record::game_mode, 2, KEY_RIGHT, 0},
    {MENU_GAME_MODE, &game_record::game_mode, 1, KEY_LEFT, 0},
    {MENU_GAME_MODE, &game_record::game_mode, 0, KEY_LEFT, 2},
    {MENU_GAME_MODE, &game_record::game_mode, 0, KEY_LEFTALT, 2},
    {MENU_GAME_MODE, &game_record::game_mode, 5, KEY_RIGHT, 0},
    {MENU_GAME_MODE, &game_record::game_mode, 5, KEY_LEFT, 4},
    {MENU_GAME_RULES, &game_record::game_rules, 0, KEY_RIGHT, 1},
    {MENU_GAME_RULES, &game_record::game_rules, 1, KEY_RIGHT, 0},
    {MENU_GAME_RULES, &game_record::game_rules, 0, KEY_LEFT, 1},
    {MENU_GAME_RULES, &game_record::game_rules, 7, KEY_LEFTCTRL, 0},
    {MENU_INIT_STONES, &game_record::init_stones, 7, KEY_RIGHT, 8},
    {MENU_INIT_STONES, &game_record::init_stones, 8, KEY_RIGHT, 4},
    {MENU_INIT_STONES, &game_record::init_stones, 5, KEY_LEFT, 4},
    {MENU_INIT_STONES, &game_record::init_stones, 4, KEY_LEFT, 8},
    {MENU_INIT_STONES, &game_record::init_stones, 0, KEY_LEFTCTRL, 8},
    {MENU_INIT_STONES, &game_record::init_stones, 10, KEY_RIGHT, 4},
    {MENU_LEVEL, &game_record::level, 9, KEY_RIGHT, 10},
    {MENU_LEVEL, &game_record::level, 10, KEY_RIGHT, 1},
    {MENU_LEVEL, &game_record::level, 2, KEY_LEFT, 1},
    {MENU_LEVEL, &game_record::level, 1, KEY_LEFT, 10},
    {MENU_LEVEL, &game_record::level, 15, KEY_LEFT, 14},
    {MENU_LEVEL, &game_record::level, 15, KEY_RIGHT, 1},
    {MENU_CLOCK, &game_record::cpu_clock, 420, KEY_RIGHT, 430},
    {MENU_CLOCK, &game_record::cpu_clock, 430, KEY_RIGHT, 430},
    {MENU_CLOCK, &game_record::cpu_clock, 425, KEY_RIGHT, 430},
    {MENU_CLOCK, &game_record::cpu_clock, 170, KEY_LEFT, 160},
    {MENU_CLOCK, &game_record::cpu_clock, 160, KEY_LEFT, 160},
    {MENU_CLOCK, &game_record::cpu_clock, 200, KEY_LEFTALT, 190},
    {MENU_CLOCK, &game_record::cpu_clock, 200, KEY_LEFTCTRL, 190},
    // Far outside the range, a value still steps into it without overflow.
    {MENU_CLOCK, &game_record::cpu_clock, 0, KEY_RIGHT, 10},
    {MENU_CLOCK, &game_record::cpu_clock, 0, KEY_LEFT, 160},
    {MENU_CLOCK, &game_record::cpu_clock, INT32_MAX, KEY_RIGHT, 430},
    {MENU_CLOCK, &game_record::cpu_clock, INT32_MIN, KEY_LEFT, 160},
};

TEST_F(SettingsMenu, ValueButtonsStepOnlyTheWorkingCopy) {
    for (const auto &c : STEP_CASES) {
        SCOPED_TRACE("item " + std::to_string(c.item) + " from " + std::to_string(c.start) +
                     " key " + std::to_string(c.key));
        // Set before opening, because the opening is what copies it into menu_settings. There is
        // no restart between rows, so game_state keeps the starts of earlier rows; each row checks
        // just its own field.
        game_state.*c.field = c.start;
        open();
        select_and_press(c.item, {c.key});
        EXPECT_EQ(menu_settings.*c.field, c.expected);
        EXPECT_EQ(game_state.*c.field, c.start);
        EXPECT_EQ(menu_selection, c.item);
    }
}

TEST_F(SettingsMenu, HeldRightStepsEachTimeMoreThan150msHavePassed) {
    game_state.level = 9;
    open();
    menu_selection = MENU_LEVEL;
    push_key(KEY_RIGHT, true);
    std::vector<int> levels;
    // The passes run at 0, 50, ... 400 ms. The press acts at 0 (9 to 10), then at 200 (10 wraps to
    // 1) and at 400 (1 to 2). At 150 and 350 ms exactly 150 have passed since the last step, which
    // is not enough.
    for (int i = 0; i < 9; ++i, fake_now_ms += 50) {
        settings_menu_pass(state);
        levels.push_back(menu_settings.level);
    }
    EXPECT_EQ(levels, (std::vector<int>{10, 10, 10, 10, 1, 1, 1, 1, 2}));
}

TEST_F(SettingsMenu, AReleaseLetsTheNextPressActAtOnce) {
    open();
    menu_selection = MENU_LEVEL;
    push_key(KEY_RIGHT, true);
    settings_menu_pass(state);
    push_key(KEY_RIGHT, false);
    fake_now_ms += 10;
    // This pass has to see the release. The second press comes only 20 ms after the first, far
    // inside the repeat wait, and still takes the level from 2 to 3. The help viewer differs here:
    // it ignores such a press even after a release.
    settings_menu_pass(state);
    push_key(KEY_RIGHT, true);
    fake_now_ms += 10;
    settings_menu_pass(state);
    EXPECT_EQ(menu_settings.level, 3);
}

TEST_F(SettingsMenu, ValueButtonsActOnlyWhenHeldAlone) {
    open();
    // Up moves the selection from the level to the stones, and Left must step neither of them: not
    // the line that was left, nor the one arrived at.
    select_and_press(MENU_LEVEL, {KEY_LEFT, KEY_UP});
    EXPECT_EQ(menu_selection, MENU_INIT_STONES);
    EXPECT_EQ(menu_settings.level, 1);
    EXPECT_EQ(menu_settings.init_stones, 4);

    // Ctrl and Left do the same when held alone, yet together they do nothing, just as the
    // opposite pair Left and Right does nothing.
    for (auto keys : {std::initializer_list<uint8_t>{KEY_LEFT, KEY_LEFTCTRL},
                      std::initializer_list<uint8_t>{KEY_LEFT, KEY_RIGHT}}) {
        EXPECT_EQ(press(keys), 0);
        EXPECT_EQ(menu_selection, MENU_INIT_STONES);
        EXPECT_EQ(menu_settings.init_stones, 4);
    }
    // On an action item a combination does not act either.
    select_and_press(MENU_NEW_GAME, {KEY_LEFTCTRL, KEY_RIGHT});
    EXPECT_TRUE(game_under_way());
}

TEST_F(SettingsMenu, WithNothingHeldAPassSleepsUntilTheNextEvent) {
    open();
    // The press comes in the second slice of sleep. It ends the sleeping pass, which returns
    // without acting on it, so the selection moves one pass later.
    pauses.on_idle([](int slices) {
        if (slices == 2)
            push_key(KEY_DOWN, true);
    });
    EXPECT_EQ(settings_menu_pass(state), 0);
    EXPECT_EQ(pauses.idle_slices(), 2);
    EXPECT_EQ(menu_selection, MENU_BACK_TO_GAME) << "the press is read by the next pass";
    EXPECT_EQ(settings_menu_pass(state), 0);
    EXPECT_EQ(menu_selection, MENU_SAVE_CONFIG);
    // Held, the button is read again at once, so that it repeats as before.
    EXPECT_EQ(settings_menu_pass(state), 0);
    // The count is still 2: with a button down, neither of the later passes slept. The selection
    // stays too, because the clock has not moved since Down acted.
    EXPECT_EQ(pauses.idle_slices(), 2);
    EXPECT_EQ(menu_selection, MENU_SAVE_CONFIG);
}

// Only a button acted on changes what the menu shows: until then a pass draws nothing, so a mark
// left on the screen stays; the pass after a button draws the menu again, message or not.
TEST_F(SettingsMenu, AMenuLeftAloneIsNotDrawnAgainUntilAButtonActs) {
    open();
    settings_menu_pass(state);
    const uint16_t drawn = screen_pixel(300, 230);
    // Flipping all bits gives a value that differs from the drawn one whatever that was, so a
    // redraw is sure to show.
    const auto mark = static_cast<uint16_t>(drawn ^ 0xFFFF);
    *pixel_at(300, 230) = mark;
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_EQ(settings_menu_pass(state), 0);
    EXPECT_EQ(screen_pixel(300, 230), mark) << "drawn again with nothing changed";
    EXPECT_EQ(press({KEY_ENTER}), 0); // alone it does nothing
    EXPECT_EQ(screen_pixel(300, 230), mark) << "a pass draws before it reads";
    settings_menu_pass(state);
    EXPECT_EQ(screen_pixel(300, 230), drawn);

    menu_selection = MENU_SAVE_CONFIG;
    press({KEY_LEFTCTRL});
    const uint32_t yellow = map_color(255, 255, 0);
    // Makes sure the message was there at first; without this, the check that it is gone could
    // pass with no message ever drawn.
    ASSERT_GT(count_lit_pixels(140, 100, 211, 109, yellow).matching, 0);
    settings_menu_pass(state);
    EXPECT_EQ(count_lit_pixels(140, 100, 211, 109, yellow).matching, 0) << "the message stayed";
}

TEST_F(SettingsMenu, SelectionWrapsAtBothEnds) {
    // The last two rows start in the middle of the menu, so an ordinary step is checked beside the
    // two that wrap.
    const struct {
        int start;
        uint8_t key;
        int expected;
    } cases[] = {{0, KEY_UP, MENU_EXIT},
                 {MENU_EXIT, KEY_DOWN, 0},
                 {MENU_BACK_TO_GAME, KEY_UP, MENU_RESIGN_GAME},
                 {MENU_BACK_TO_GAME, KEY_DOWN, MENU_SAVE_CONFIG}};
    open();
    for (const auto &c : cases) {
        select_and_press(c.start, {c.key});
        EXPECT_EQ(menu_selection, c.expected) << "from " << c.start;
    }
}

TEST_F(SettingsMenu, SelectionSurvivesBetweenOpenings) {
    open();
    // Down moves from the level to the clock, so the selection that has to survive is not the one
    // SetUp chose.
    select_and_press(MENU_LEVEL, {KEY_DOWN});
    ASSERT_EQ(press({KEY_ESC}), 1);
    open();
    EXPECT_EQ(menu_selection, MENU_CLOCK);
}

TEST_F(SettingsMenu, LeftShiftThrowsTheEditsAway) {
    open();
    // A change of stones starts a new game when it is applied, so the board still being under way
    // shows that nothing was applied, not just that the two values are old.
    select_and_press(MENU_INIT_STONES, {KEY_RIGHT});
    select_and_press(MENU_GAME_MODE, {KEY_RIGHT});
    EXPECT_EQ(press({KEY_LEFTSHIFT}), 1);
    EXPECT_EQ(game_state.init_stones, 4);
    EXPECT_EQ(game_state.game_mode, MODE_HUMAN_CPU);
    EXPECT_TRUE(game_under_way());
    // Opening again copies game_state afresh, so the dropped edits must not come back in the
    // working copy either.
    open();
    EXPECT_EQ(menu_settings.init_stones, 4);
    EXPECT_EQ(menu_settings.game_mode, MODE_HUMAN_CPU);
}

struct apply_case {
    const char *what;
    int item;
    std::initializer_list<uint8_t> steps; // one press each
    bool new_game_expected;
};

// The rows that change a value and change it back expect the game to go on: what counts is whether
// rules or stones differ at the end, not whether a button was pressed on them.
const apply_case APPLY_CASES[] = {
    {"changed stones", MENU_INIT_STONES, {KEY_RIGHT}, true},
    {"changed rules", MENU_GAME_RULES, {KEY_RIGHT}, true},
    {"rules toggled twice", MENU_GAME_RULES, {KEY_RIGHT, KEY_LEFT}, false},
    {"stones changed and changed back", MENU_INIT_STONES, {KEY_RIGHT, KEY_LEFT}, false},
    {"changed level", MENU_LEVEL, {KEY_RIGHT}, false},
    {"changed mode", MENU_GAME_MODE, {KEY_RIGHT}, false},
    {"changed clock", MENU_CLOCK, {KEY_RIGHT}, false},
};

TEST_F(SettingsMenu, EscapeAppliesAndStartsANewGameOnlyForNewRulesOrStones) {
    for (const auto &c : APPLY_CASES) {
        SCOPED_TRACE(c.what);
        // Each row needs its own start, since the one before may have replaced the board and
        // changed the settings.
        SetUp();
        open();
        menu_selection = c.item;
        for (uint8_t key : c.steps)
            press({key});
        // Read before Escape, so that the applied settings are compared with what the menu held
        // rather than with numbers written here. For the row with changed stones this is 5, and
        // the new board must then have 5 in each pit.
        const int stones = menu_settings.init_stones, rules = menu_settings.game_rules,
                  level = menu_settings.level, mode = menu_settings.game_mode,
                  clock = menu_settings.cpu_clock;
        EXPECT_EQ(press({KEY_ESC}), 1);
        EXPECT_EQ(game_state.init_stones, stones);
        EXPECT_EQ(game_state.game_rules, rules);
        EXPECT_EQ(game_state.level, level);
        EXPECT_EQ(game_state.game_mode, mode);
        EXPECT_EQ(game_state.cpu_clock, clock);
        if (c.new_game_expected)
            EXPECT_TRUE(fresh_board_of(stones));
        else
            EXPECT_TRUE(game_under_way());
    }
}

// CPU vs CPU leaves cpu_side on whichever side moved last; after a switch the player of Human vs
// CPU is South again.
TEST_F(SettingsMenu, AModeSwitchInMidGameLeavesTheComputerOnTheNewModesSide) {
    // A switch out of CPU vs CPU must put the computer on North whichever side it had. Staying in
    // that mode, or entering it, leaves cpu_side as it was.
    const struct {
        const char *what;
        int32_t mode_before;
        int32_t cpu_side_before;
        int32_t mode_after;
        int32_t cpu_side_after;
    } cases[] = {
        {"CPU vs CPU, South last, to Human vs CPU", MODE_CPU_CPU, SOUTH, MODE_HUMAN_CPU, NORTH},
        {"CPU vs CPU, North last, to Human vs CPU", MODE_CPU_CPU, NORTH, MODE_HUMAN_CPU, NORTH},
        {"CPU vs CPU, South last, to Human vs Human", MODE_CPU_CPU, SOUTH, MODE_HUMAN_HUMAN, NORTH},
        {"CPU vs CPU kept", MODE_CPU_CPU, SOUTH, MODE_CPU_CPU, SOUTH},
        {"Human vs CPU to CPU vs CPU", MODE_HUMAN_CPU, NORTH, MODE_CPU_CPU, NORTH},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        game_state.game_mode = c.mode_before;
        game_state.cpu_side = c.cpu_side_before;
        // South is to move so that a wrong side would show: with cpu_side left on South, the
        // computer would take the human's turn in Human vs CPU.
        game_state.side_to_move = SOUTH;
        open();
        // The modes go round, so Right reaches the wanted one from any start. In the row that
        // keeps its mode, the loop does not run at all.
        while (menu_settings.game_mode != c.mode_after)
            select_and_press(MENU_GAME_MODE, {KEY_RIGHT});
        menu_selection = MENU_BACK_TO_GAME;
        EXPECT_EQ(press({KEY_LEFTALT}), 1);
        EXPECT_EQ(game_state.game_mode, c.mode_after);
        EXPECT_EQ(game_state.cpu_side, c.cpu_side_after);
        EXPECT_EQ(computer_to_move(), c.mode_after == MODE_CPU_CPU);
        // One pit is checked instead of calling game_under_way, which wants North to move and
        // would fail after the change above.
        EXPECT_EQ(game_state.pits[1], 5) << "the game goes on";
    }
}

TEST_F(SettingsMenu, ResignEndsTheGameUnlessTheApplyStartsAFreshOne) {
    open();
    // Resigning only marks the game as over; the board, the stores and the side to move stay as
    // they were.
    select_and_press(MENU_RESIGN_GAME, {KEY_LEFTCTRL});
    EXPECT_EQ(game_state.game_over, GAME_RESIGNED);
    EXPECT_TRUE(game_under_way());

    SetUp();
    open();
    select_and_press(MENU_INIT_STONES, {KEY_RIGHT});
    menu_selection = MENU_RESIGN_GAME;
    EXPECT_EQ(press({KEY_LEFTALT}), 1);
    // The changed stones bring a new game, and the resignation must not land on it: fresh_board_of
    // also requires the game to be in play.
    EXPECT_TRUE(fresh_board_of(5));

    SetUp();
    // Resigning a game that has already finished must keep its result and not turn it into a
    // resignation.
    game_state.game_over = GAME_FINISHED;
    open();
    select_and_press(MENU_RESIGN_GAME, {KEY_RIGHT});
    EXPECT_EQ(game_state.game_over, GAME_FINISHED);
}

TEST_F(SettingsMenu, ActionItemsApplyAndLeave) {
    open();
    select_and_press(MENU_GAME_MODE, {KEY_RIGHT});
    menu_selection = MENU_NEW_GAME;
    EXPECT_EQ(press({KEY_LEFT}), 1);
    // The changed mode alone would have let the game go on, so the fresh board comes from the item
    // itself. The mode edited before it is applied in the same step.
    EXPECT_TRUE(fresh_board_of(4));
    EXPECT_EQ(game_state.game_mode, MODE_HUMAN_HUMAN);

    for (uint8_t key : {KEY_LEFTALT, KEY_LEFTCTRL}) {
        SetUp();
        open();
        select_and_press(MENU_LEVEL, {KEY_RIGHT});
        menu_selection = MENU_BACK_TO_GAME;
        EXPECT_EQ(press({key}), 1);
        EXPECT_EQ(game_state.level, 2);
        EXPECT_TRUE(game_under_way());
    }

    SetUp();
    game_state.screenshot_index = 3;
    open();
    select_and_press(MENU_LEVEL, {KEY_RIGHT});
    menu_selection = MENU_SCREENSHOT;
    EXPECT_EQ(press({KEY_RIGHT}), 1);
    // The menu only leaves a request behind. The index still being 3 shows that it does not count
    // the picture itself.
    EXPECT_EQ(game_state.screenshot_requested, 1);
    EXPECT_EQ(game_state.level, 2);
    EXPECT_EQ(game_state.screenshot_index, 3);
}

TEST_F(SettingsMenu, LeavingClearsTheScreenToBlack) {
    open();
    // The pass draws the menu first, so that there is something to clear. With colour 0 passed in,
    // matching counts black pixels and other counts all the lit ones.
    settings_menu_pass(state);
    ASSERT_GT(count_lit_pixels(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 0).other, 0);
    ASSERT_EQ(press({KEY_ESC}), 1);
    EXPECT_EQ(count_lit_pixels(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 0).other, 0);
}

// "File saved !" spans x 140..211, "Can't save file !" x 140..241, both at y 100..109.
TEST_F(SettingsMenu, SaveConfigAppliesSavesAndShowsTheOutcomeForOneSecond) {
    open();
    select_and_press(MENU_LEVEL, {KEY_RIGHT});
    menu_selection = MENU_SAVE_CONFIG;
    // Saving applies the edits but does not leave the menu, unlike the other items that apply
    // them.
    EXPECT_EQ(press({KEY_LEFTCTRL}), 0);
    EXPECT_EQ(game_state.level, 2);
    EXPECT_NE(dir.read_file("mancala.cfg").find("mancala_level=2\n"), std::string::npos);
    EXPECT_EQ(pauses.pauses(), std::vector<uint32_t>{MENU_MESSAGE_US});
    const uint32_t yellow = map_color(255, 255, 0);
    EXPECT_GT(count_lit_pixels(140, 100, 211, 109, yellow).matching, 0);
    EXPECT_EQ(count_lit_pixels(140, 100, 211, 109, yellow).other, 0);
    // This stretch lies past the end of the success message and is reached by the longer failure
    // message, so it tells the two apart.
    EXPECT_EQ(count_lit_pixels(212, 100, 259, 109, yellow).matching, 0);
    EXPECT_EQ(menu_selection, MENU_SAVE_CONFIG);
}

TEST_F(SettingsMenu, FailedSaveShowsTheErrorAndKeepsTheSettingsApplied) {
    // Writing a file inside it makes mancala.cfg a folder that is not empty, which gives a failing
    // save without touching any permissions.
    dir.write_file("mancala.cfg/keep", "x"); // a folder cannot be replaced by the new file
    open();
    select_and_press(MENU_LEVEL, {KEY_RIGHT});
    menu_selection = MENU_SAVE_CONFIG;
    EXPECT_EQ(press({KEY_LEFTALT}), 0);
    // The edits reach game_state even though the file could not be written, so the game goes on
    // with them.
    EXPECT_EQ(game_state.level, 2);
    EXPECT_TRUE(fs::is_directory("mancala.cfg"));
    const uint32_t red = map_color(255, 0, 0);
    EXPECT_GT(count_lit_pixels(212, 100, 241, 109, red).matching, 0);
    EXPECT_EQ(count_lit_pixels(140, 100, 259, 109, red).other, 0);
    EXPECT_EQ(pauses.pauses(), std::vector<uint32_t>{MENU_MESSAGE_US});
}

TEST_F(SettingsMenu, HelpReturnsToTheMenuReadyForTheSamePress) {
    dir.write_file("help.txt", "one\ntwo\nthree\nfour\n");
    open();
    menu_selection = MENU_HELP;
    // Each visit scrolls down one line and the viewer keeps its position, so help_top is 1 and
    // then 2. The four lines of the file leave room for both steps.
    for (int visit = 1; visit <= 2; ++visit) {
        // Same clock both times: only a cleared accepted mask lets the second press act.
        for (uint8_t key : {KEY_LEFTCTRL, KEY_DOWN, KEY_ESC})
            queue_press(key);
        EXPECT_EQ(settings_menu_pass(state), 0);
        EXPECT_EQ(help_top, visit);
    }
    EXPECT_EQ(menu_selection, MENU_HELP);
}

// A wrong quit would end a plain test with status 0, which reads as a pass: these run as children.
constexpr int STILL_RUNNING = 3;

TEST_F(SettingsMenu, DeclinedExitReturnsWithNothingChanged) {
    open();
    // Level 2 in the working copy beside level 1 in game_state lets the child see that a declined
    // exit neither applies the edit nor loses it.
    select_and_press(MENU_LEVEL, {KEY_RIGHT});
    menu_selection = MENU_EXIT;
    // Checks made in the child do not reach the parent, so the outcome travels in the exit status:
    // 3 when all held, 1 when something differed, and 0 if the program quit after all.
    EXPECT_EXIT(
        {
            // The chosen B is still held, with another button, when the prompt starts: it must
            // not count as the answer.
            push_key(KEY_LEFTALT, true);
            push_key(KEY_DOWN, true);
            push_key(KEY_LEFTALT, false);
            push_key(KEY_DOWN, false);
            queue_press(KEY_ESC);
            const int left = settings_menu_pass(state);
            const bool prompt_shown =
                count_lit_pixels(140, 100, 259, 109, map_color(255, 0, 0)).matching > 0;
            const bool unchanged = left == 0 && menu_selection == MENU_EXIT &&
                                   menu_settings.level == 2 && game_state.level == 1 &&
                                   game_under_way();
            std::exit(prompt_shown && unchanged ? STILL_RUNNING : 1);
        },
        ::testing::ExitedWithCode(STILL_RUNNING), "");
}

TEST_F(SettingsMenu, ConfirmedExitQuitsWithStatusZero) {
    open();
    menu_selection = MENU_EXIT;
    // The first press of B chooses Exit and is released; the second is the answer to the prompt.
    // If the pass returned instead of quitting, the death test would fail.
    EXPECT_EXIT(
        {
            queue_press(KEY_LEFTALT);
            push_key(KEY_LEFTALT, true);
            settings_menu_pass(state);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SettingsMenu, EnterTabAndBackspaceTogetherQuitWithStatusZero) {
    open();
    // Two of the three keys must not be enough, in either pairing. The input is reset between the
    // two presses, so Enter from the first cannot complete the combination in the second.
    EXPECT_EXIT(
        {
            press({KEY_ENTER, KEY_TAB});
            press({KEY_TAB, KEY_BACKSPACE});
            std::exit(STILL_RUNNING);
        },
        ::testing::ExitedWithCode(STILL_RUNNING), "");
    menu_selection = MENU_LEVEL;
    EXPECT_EXIT(
        {
            // The first press is the one the opening waits out.
            queue_press(KEY_UP);
            queue_quit_combo();
            settings_menu();
        },
        ::testing::ExitedWithCode(0), "");
}

// The first and last rows of line's text, as the menu draws it highlighted.
std::pair<int, int> rows_of_line(int line) {
    // The line is made the selected one for a single drawing, so that it alone has the highlight
    // colour, and the old selection is then put back. The screen keeps that drawing, so callers
    // must not expect what was there before.
    const int selected = menu_selection;
    menu_selection = line;
    draw_settings_menu();
    menu_selection = selected;
    const auto highlight = static_cast<uint16_t>(map_color(0, 255, 255));
    int top = -1, bottom = -1;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (screen_pixel(x, y) == highlight) {
                // The top is set at the first row found and then kept, while the bottom moves with
                // each later one. A line that was not drawn leaves both at -1.
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
    return {top, bottom};
}

// For a line that was not drawn the row comes out as (-1 + -1) / 2 = -1, which a caller can test
// for.
screen_point middle_of_line(int line) {
    const auto [top, bottom] = rows_of_line(line);
    return {12, (top + bottom) / 2};
}

// What the menu left after a pass: whether it was left, and everything it may change.
struct menu_outcome_seen {
    int left;
    int selection;
    game_record game;
    game_record working;
    int help_scrolled;
    std::vector<uint32_t> pauses;
};

// The records are compared as raw bytes, so a setting added to game_record later is compared
// without a change here.
bool operator==(const menu_outcome_seen &a, const menu_outcome_seen &b) {
    return a.left == b.left && a.selection == b.selection &&
           std::memcmp(&a.game, &b.game, sizeof a.game) == 0 &&
           std::memcmp(&a.working, &b.working, sizeof a.working) == 0 &&
           a.help_scrolled == b.help_scrolled && a.pauses == b.pauses;
}

TEST_F(SettingsMenu, ATouchOnALineSelectsItAndChangesNothingElse) {
    for (int line = 0; line < MENU_ITEM_COUNT; ++line) {
        SCOPED_TRACE("line " + std::to_string(line));
        open();
        const screen_point point = middle_of_line(line);
        ASSERT_GE(point.y, 0) << "the line is drawn";
        menu_selection = (line + 5) % MENU_ITEM_COUNT;
        const game_record working = menu_settings;
        const int idle_before = pauses.idle_slices();
        // Pressed, not yet released: no other event comes to wake the menu.
        push_pointer_button(point.x, point.y, true);
        EXPECT_EQ(settings_menu_pass(state), 0);
        EXPECT_EQ(menu_selection, line);
        EXPECT_EQ(std::memcmp(&menu_settings, &working, sizeof working), 0) << "nothing stepped";
        EXPECT_TRUE(game_under_way());
        // No further event is queued, so a pass that slept after the touch would have added
        // slices. The pass after it is the one that draws the new highlight.
        EXPECT_EQ(pauses.idle_slices(), idle_before) << "the new selection is shown at once";
        settings_menu_pass(state);
        EXPECT_GT(count_lit_pixels(0, point.y, 319, point.y, map_color(0, 255, 255)).matching, 0)
            << "shown highlighted";
        reset_input();
    }
}

TEST_F(SettingsMenu, ATouchBetweenBesideOrBelowTheLinesDoesNothing) {
    open();
    std::vector<screen_point> points = {{12, rows_of_line(0).first / 2}};
    for (int line = 0; line + 1 < MENU_ITEM_COUNT; ++line) {
        const int bottom = rows_of_line(line).second, next_top = rows_of_line(line + 1).first;
        // Lines in a group are 10 pixels apart, so the gap between their letters is smaller than
        // that. Between groups they are 20 apart, which leaves more than 10 free.
        if (next_top - bottom > 10) // an empty line between two groups
            points.push_back({200, (bottom + next_top) / 2});
    }
    ASSERT_EQ(points.size(), 4u) << "above the menu and its three empty lines";
    points.push_back({12, (rows_of_line(MENU_EXIT).second + SCREEN_HEIGHT) / 2});
    for (const screen_point point : points) {
        SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.y));
        // A line away from the default selection, so that a touch which fell back to the default
        // would be noticed.
        menu_selection = MENU_LEVEL - 1;
        const game_record working = menu_settings;
        push_click(point.x, point.y);
        EXPECT_EQ(settings_menu_pass(state), 0);
        EXPECT_EQ(menu_selection, MENU_LEVEL - 1);
        EXPECT_EQ(std::memcmp(&menu_settings, &working, sizeof working), 0);
        reset_input();
    }
}

TEST_F(SettingsMenu, ATouchOnTheSelectedLineActsAsLeftCtrlDoes) {
    dir.write_file("help.txt", "one\ntwo\nthree\nfour\n");
    std::vector<int> lines;
    for (int line = 0; line < MENU_ITEM_COUNT; ++line)
        if (line != MENU_EXIT) // asks first: below
            lines.push_back(line);
    for (const int line : lines) {
        SCOPED_TRACE("line " + std::to_string(line));
        // Found before the runs, because finding it redraws the menu with another line
        // highlighted.
        const screen_point point = middle_of_line(line);
        // Both runs begin from the same game, selection and empty list of pauses, and differ only
        // in the input that acts. The keys queued after it are there for the help line; for the
        // others, the reset at the end drops what was not read.
        const auto run = [&](bool touch) {
            start_fresh();
            open();
            menu_selection = line;
            pauses.clear();
            fake_now_ms += 1000;
            if (touch)
                push_click(point.x, point.y);
            else
                queue_held_together({KEY_LEFTCTRL});
            // What the help, when it opens, reads: one line down, then back to the menu.
            for (uint8_t key : {KEY_DOWN, KEY_ESC})
                queue_press(key);
            const int left = settings_menu_pass(state);
            // Gathered before the input is reset and the next run starts over, since it copies
            // globals that the next run will change.
            menu_outcome_seen seen{left,          menu_selection, game_state,
                                   menu_settings, help_top,       pauses.pauses()};
            reset_input();
            return seen;
        };
        const menu_outcome_seen touched = run(true);
        const menu_outcome_seen pressed = run(false);
        EXPECT_TRUE(touched == pressed);
    }
}

TEST_F(SettingsMenu, ATouchOnTheSelectedExitAsksAndBThenQuits) {
    open();
    const screen_point point = middle_of_line(MENU_EXIT);
    menu_selection = MENU_EXIT;
    // One click must bring up the question and B must answer it. If the click did not count as
    // choosing Exit, the pass would return and the child would end with status 3 instead of 0.
    EXPECT_EXIT(
        {
            push_click(point.x, point.y);
            queue_press(KEY_LEFTALT);
            settings_menu_pass(state);
            std::exit(STILL_RUNNING);
        },
        ::testing::ExitedWithCode(0), "");
}

uint32_t color_of(menu_shade shade) {
    return map_color(shade.r, shade.g, shade.b);
}

// The menu's screen at its first opening, spelled out line by line: the one place it is. The other
// tests take its lines from support/menu_lines.h, held to this by the first check.
TEST_F(SettingsMenu, FirstOpeningShowsEveryLineInItsPlaceAndColour) {
    // The rows follow the order of the menu items, so an item's number is also its index here.
    // Spaces at the end of a value count: they belong to its width, as in the 4 characters of the
    // clock's value.
    const struct {
        const char *label;
        const char *value; // nullptr: none
        int y;
        menu_shade shade; // when not selected
    } lines[] = {
        {"Game mode       : ", "Human vs CPU   ", 15, MENU_SHADE_GREY},
        {"Game rules      : ", "Awari   ", 25, MENU_SHADE_GREY},
        {"Initial stones  : ", "4   ", 35, MENU_SHADE_GREY},
        {"Level           : ", "1   ", 45, MENU_SHADE_GREY},
        {"Clock frequency : ", "200 ", 55, MENU_SHADE_GREY},
        {"Save Screenshot : ", "0   ", 65, MENU_SHADE_GREY},
        {"Help", nullptr, 85, MENU_SHADE_GREEN},
        {"New game", nullptr, 105, MENU_SHADE_GREY},
        {"Resign game", nullptr, 115, MENU_SHADE_GREY},
        {"Back to game", nullptr, 125, MENU_SHADE_GREY},
        {"Save config", nullptr, 135, MENU_SHADE_GREY},
        {"Exit", nullptr, 155, MENU_SHADE_RED},
    };
    // What the first opening highlights.
    const int highlighted = MENU_BACK_TO_GAME;
    ASSERT_STREQ(lines[highlighted].label, "Back to game");
    // Both lists are walked with one index below, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(shown_menu_line_count(), static_cast<int>(std::size(lines)));
    for (int i = 0; i < shown_menu_line_count(); ++i) {
        const shown_menu_line &shown = shown_menu_lines()[i];
        SCOPED_TRACE(shown.label);
        EXPECT_EQ(shown.label, lines[i].label);
        EXPECT_EQ(shown.y, lines[i].y);
        EXPECT_EQ(shown.value_width,
                  lines[i].value ? static_cast<int>(std::strlen(lines[i].value)) : 0);
        // Compared as mapped colours, which is the form in which the shades are drawn.
        EXPECT_EQ(color_of(shown.shade), color_of(lines[i].shade));
    }

    open();
    draw_settings_menu();
    const std::vector<uint16_t> drawn = grab_screen();
    // Over the missing background picture, on black: nothing but these lines.
    fill_screen(0);
    // Builds the expected screen from the table with the game's own text drawing, so a difference
    // points to a line's place, text or colour and not to the shape of the letters.
    for (int i = 0; i < static_cast<int>(std::size(lines)); ++i) {
        const uint32_t color = color_of(i == highlighted ? MENU_SHADE_SELECTED : lines[i].shade);
        print_text_on_backdrop(MENU_LABEL_X, lines[i].y, lines[i].label, color);
        if (lines[i].value)
            print_text_on_backdrop(MENU_VALUE_X, lines[i].y, lines[i].value, color);
    }
    const std::vector<uint16_t> expected = grab_screen();
    // The pixels are stored row by row, so the index gives the place: on a screen 320 wide, 5000
    // is x 200, y 15. When nothing differs, the index equals the number of pixels.
    const long at =
        std::mismatch(drawn.begin(), drawn.end(), expected.begin()).first - drawn.begin();
    EXPECT_EQ(at, static_cast<long>(drawn.size()))
        << "first differs at x " << at % SCREEN_WIDTH << ", y " << at / SCREEN_WIDTH;

    // A selected line's value takes the selected colour too.
    menu_selection = MENU_GAME_MODE;
    draw_settings_menu();
    const int y = lines[MENU_GAME_MODE].y;
    // The area is 15 characters wide, the full width of the mode's value. Any lit pixel in another
    // colour would mean that part of it kept its unselected shade.
    const pixel_count value = count_lit_pixels(MENU_VALUE_X, y, MENU_VALUE_X + 15 * FONT_WIDTH - 1,
                                               y + FONT_HEIGHT - 1, color_of(MENU_SHADE_SELECTED));
    EXPECT_GT(value.matching, 0);
    EXPECT_EQ(value.other, 0);
}

TEST_F(SettingsMenu, OutOfRangeValuesShowAsTheMenuNamesThemCutToTheirWidth) {
    // Puts the values straight into game_state, past the limits of the buttons, and opens the menu
    // to copy them. It sets both values on each call, so the result does not depend on the call
    // before.
    const auto screen_with = [](int mode, int clock) {
        game_state.game_mode = mode;
        game_state.cpu_clock = clock;
        open_settings_menu();
        draw_settings_menu();
        return grab_screen();
    };
    EXPECT_EQ(screen_with(5, 12345), screen_with(MODE_CPU_CPU, 1234));
    // One digit of difference must show. It proves that the fourth digit is really drawn and that
    // the equality above comes from cutting off the fifth.
    EXPECT_NE(screen_with(5, 12345), screen_with(MODE_CPU_CPU, 1235));
}

} // namespace
