// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/availability.h"
#include "game/game_state.h"
#include "game/game_view.h"
#include "game/rule_sets.h"
#include "game/selected_pit.h"
#include "gfx/board_view.h"
#include "gfx/font.h"
#include "gfx/pictures.h"
#include "gfx/screen.h"
#include "support/dummy_screen.h"
#include "support/pause_recorder.h"
#include "support/temp_dir.h"
#include "support/test_pictures.h"

namespace {

// Draws onto the test screen and reads single pixels back. Each test starts from a new game with
// four stones in a pit, while the folder of plain pictures is shared by the whole suite.
class BoardView : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { folder = enter_plain_pictures_folder(); }
    // The folder is released when the suite ends, not left to the destruction of statics at
    // program exit.
    static void TearDownTestSuite() { folder.reset(); }

    void SetUp() override {
        open_test_screen();
        // The suites in this file use different picture folders, so pictures loaded for one must
        // not serve the next.
        forget_pictures();
        game_state = {};
        // The stone count is set before new_game, which deals the pits from it.
        game_state.init_stones = 4;
        new_game();
    }

    // The screen rows y..y+9 as they are now.
    static std::vector<uint16_t> rows(int y) {
        // Ten rows are the height of one text line, taken over the full width so that stray ink
        // anywhere beside the text shows up as well.
        std::vector<uint16_t> out;
        for (int r = y; r < y + 10; ++r)
            for (int x = 0; x < 320; ++x)
                out.push_back(screen_pixel(x, r));
        return out;
    }

    // What the text line at y shows after draw_game, compared with the board and that text alone.
    static void expect_line(int y, const char *text, uint32_t color) {
        // The game's frame must be copied before draw_board, because the expected line is drawn on
        // the same screen. A null text expects the bare board.
        draw_game();
        const auto shown = rows(y);
        draw_board();
        if (text)
            print_text(10, y, text, color);
        EXPECT_EQ(shown, rows(y)) << "expected line " << y << ": " << (text ? text : "(empty)");
    }

    static std::unique_ptr<temp_dir> folder;
};

std::unique_ptr<temp_dir> BoardView::folder;

TEST_F(BoardView, NewGameShowsFourStonesInEveryCellAndBothArrowsOverColumnZero) {
    draw_board();
    for (int k = 0; k < 6; ++k)
        for (int y : {56, 106}) {
            // Cells are 50 pixels square and start at x = 10, with the upper row at y = 56 and the
            // lower at y = 106.
            const int x = 10 + 50 * k;
            // The probe starts one pixel in, as the frame's left edge covers x = 10 in the first
            // column; with the opposite corner it shows that the picture fills the cell.
            EXPECT_EQ(screen_pixel(x + 1, y), screen_value(stone_colour(4))) << x << "," << y;
            EXPECT_EQ(screen_pixel(x + 49, y + 49), screen_value(stone_colour(4))) << x << "," << y;
        }
    // Each arrow is 12 by 12 pixels: x 19 to 30, with y 44 to 55 above the board and 156 to 167
    // below it.
    for (int x = 19; x <= 30; ++x) {
        EXPECT_EQ(screen_pixel(x, 44), screen_value(DOWN_COLOUR)) << x;
        EXPECT_EQ(screen_pixel(x, 55), screen_value(DOWN_COLOUR)) << x;
        EXPECT_EQ(screen_pixel(x, 156), screen_value(UP_COLOUR)) << x;
        EXPECT_EQ(screen_pixel(x, 167), screen_value(UP_COLOUR)) << x;
    }
    // These four points lie one pixel outside the arrows, so an arrow that is too large or shifted
    // fails.
    EXPECT_EQ(screen_pixel(18, 44), screen_value(BOARD_COLOUR));
    EXPECT_EQ(screen_pixel(31, 167), screen_value(BOARD_COLOUR));
    EXPECT_EQ(screen_pixel(19, 43), screen_value(BOARD_COLOUR));
    EXPECT_EQ(screen_pixel(19, 168), screen_value(BOARD_COLOUR));
    // The frame: black where no arrow covers it, the left edge drawn over the first cells.
    EXPECT_EQ(screen_pixel(100, 55), 0);
    // The right edge lies just past the sixth cell: 10 + 6 * 50 = 310.
    EXPECT_EQ(screen_pixel(310, 100), 0);
    EXPECT_EQ(screen_pixel(100, 156), 0);
    for (int y = 56; y <= 156; ++y)
        EXPECT_EQ(screen_pixel(10, y), 0) << y;
}

TEST_F(BoardView, PitsAppearInTheirScreenColumns) {
    for (int pit = 0; pit < 12; ++pit)
        game_state.pits[pit] = pit < 11 ? pit : 10; // counts 0..10 tell the pits apart
    // These counts replace those of the loop. The upper row runs from right to left, so pit 7 is
    // in column 11 - 7 = 4, at x = 10 + 4 * 50 = 210.
    game_state.pits[11] = 7;
    game_state.pits[4] = 7;
    game_state.pits[7] = 1;
    draw_board();
    const struct {
        int x, y, stones;
    } cells[] = {
        {10, 56, 7},   // pit 11, upper left
        {210, 56, 1},  // pit 7
        {260, 56, 6},  // pit 6, upper right
        {10, 106, 0},  // pit 0, lower left
        {210, 106, 7}, // pit 4
        {260, 106, 5}, // pit 5, lower right
    };
    for (const auto &c : cells)
        EXPECT_EQ(screen_pixel(c.x + 25, c.y + 25), screen_value(stone_colour(c.stones)))
            << c.x << "," << c.y;
}

// A touch names the pit whose stones are drawn where it lands, and the cursor column that
// plays it; the frame's left edge, drawn over the first column, belongs to that column's cells.
TEST_F(BoardView, APointNamesThePitDrawnUnderIt) {
    const uint16_t frame = 0;
    // One pit at a time holds stones and the rest are empty, so the colour for 5 stones marks
    // exactly the pixels of that pit.
    for (int pit = 0; pit < PIT_COUNT; ++pit) {
        SCOPED_TRACE("pit " + std::to_string(pit));
        game_state.pits.fill(0);
        game_state.pits[pit] = 5;
        draw_board();
        const uint16_t stones = screen_value(stone_colour(5));
        int drawn = 0;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                int side = -1, column = -1;
                const bool on_a_pit = pit_at({x, y}, &side, &column);
                // The side and column are used only after pit_at reports a hit, so the -1 values
                // never reach pit_under_cursor.
                const bool on_this_pit = on_a_pit && pit_under_cursor(side, column) == pit;
                const uint16_t shown = screen_pixel(x, y);
                drawn += shown == stones;
                // The match is checked both ways: a pixel showing stones must name this pit, and a
                // pixel naming this pit must show stones or the frame. A hit must also name a side
                // that owns the pit.
                ASSERT_TRUE(shown != stones || on_this_pit) << x << ", " << y;
                ASSERT_TRUE(!on_this_pit || shown == stones || shown == frame) << x << ", " << y;
                ASSERT_TRUE(!on_a_pit || own_row(side, pit_under_cursor(side, column)));
            }
        // Without this, a board that drew no stones at all would pass the first check.
        EXPECT_GT(drawn, 0);
    }
}

TEST_F(BoardView, CountsAboveTenStackTenStonePicturesOnePixelApart) {
    const struct {
        int stones;
        int tens;
        int rest;
    } cases[] = {{10, 0, 10}, {11, 1, 1}, {13, 1, 3}, {20, 1, 10}, {25, 2, 5}};
    for (const auto &c : cases) {
        game_state.pits[2] = c.stones; // lower row, column 2: cell at (110, 106)
        draw_board();
        // Each picture covers the one below except for its top row and left column, so a buried
        // ten is still seen at its own corner. For 25 stones the tens show at (110, 106) and (111,
        // 107), and the five starts at (112, 108).
        for (int i = 0; i < c.tens; ++i)
            EXPECT_EQ(screen_pixel(110 + i, 106 + i), screen_value(stone_colour(10)))
                << c.stones << " stones, stack " << i;
        EXPECT_EQ(screen_pixel(110 + c.tens, 106 + c.tens), screen_value(stone_colour(c.rest)))
            << c.stones;
        // The top picture keeps its full size and so reaches past the cell: with two tens its last
        // pixel is at x = 161.
        EXPECT_EQ(screen_pixel(110 + c.tens + 49, 106 + c.tens + 49),
                  screen_value(stone_colour(c.rest)))
            << c.stones;
    }
}

TEST_F(BoardView, ArrowsFollowTheCursors) {
    // Cursors hold screen columns, not pits, so both arrows use the same sum: column 3 starts at x
    // = 50 * 3 + 19 = 169.
    game_state.cursor = {5, 3}; // South column 5, North column 3
    draw_board();
    EXPECT_EQ(screen_pixel(50 * 3 + 19, 44), screen_value(DOWN_COLOUR));
    EXPECT_EQ(screen_pixel(50 * 3 + 30, 55), screen_value(DOWN_COLOUR));
    EXPECT_EQ(screen_pixel(50 * 5 + 19, 156), screen_value(UP_COLOUR));
    EXPECT_EQ(screen_pixel(50 * 5 + 30, 167), screen_value(UP_COLOUR));
    // Column zero must be bare again, which shows that the arrow moved and was not merely drawn a
    // second time.
    EXPECT_EQ(screen_pixel(19, 44), screen_value(BOARD_COLOUR));
}

TEST_F(BoardView, ScoreLineShowsNorthFirstWithTwoDigits) {
    // Stores are held South first, the reverse of the order on the screen. Two digits are a
    // minimum: 5 becomes "05", but 123 is shown whole.
    game_state.stores = {31, 5};
    expect_line(180, "North 05 South 31", map_color(255, 255, 255));
    game_state.stores = {0, 123};
    expect_line(180, "North 123 South 00", map_color(255, 255, 255));
}

TEST_F(BoardView, StatusLinesForEachModeAndState) {
    const uint32_t yellow = map_color(255, 255, 0);
    const uint32_t white = map_color(255, 255, 255);
    const uint32_t cyan = map_color(0, 240, 240);
    // In these rows "CPU Thinking" needs a game in play, a mode with a CPU and cpu_side equal to
    // the side to move. Mode 7 stands for an unknown mode, which reads as CPU vs CPU. The side
    // line stays after the game is over.
    const struct {
        int32_t mode, over, cpu_side, side_to_move;
        const char *mode_line, *state_line;
        uint32_t state_color;
        const char *side_line;
        uint32_t side_color;
    } cases[] = {
        {MODE_HUMAN_CPU, GAME_IN_PLAY, NORTH, SOUTH, "Human vs CPU", nullptr, 0, "South to play",
         cyan},
        {MODE_HUMAN_CPU, GAME_IN_PLAY, NORTH, NORTH, "Human vs CPU", "CPU Thinking", white,
         "North to play", white},
        {MODE_HUMAN_HUMAN, GAME_IN_PLAY, NORTH, NORTH, "Human vs Human", nullptr, 0,
         "North to play", white},
        {MODE_CPU_CPU, GAME_IN_PLAY, SOUTH, SOUTH, "CPU vs CPU", "CPU Thinking", white,
         "South to play", cyan},
        {7, GAME_IN_PLAY, NORTH, SOUTH, "CPU vs CPU", nullptr, 0, "South to play", cyan},
        {MODE_HUMAN_CPU, GAME_FINISHED, NORTH, NORTH, "Human vs CPU", "GAME OVER !", yellow,
         "North to play", white},
        {MODE_CPU_CPU, GAME_RESIGNED, NORTH, SOUTH, "CPU vs CPU", "GAME OVER !", yellow,
         "South to play", cyan},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode_line);
        game_state.game_mode = c.mode;
        game_state.game_over = c.over;
        game_state.cpu_side = c.cpu_side;
        game_state.side_to_move = c.side_to_move;
        expect_line(10, c.mode_line, yellow);
        expect_line(20, c.state_line, c.state_color);
        expect_line(30, c.side_line, c.side_color);
    }
}

// The game's own artwork, whose stones blend their soft edges into the board: drawn through
// the prepared copies and the composed cells, every frame must be the one that the loaded
// pictures' plain blits give.
class BoardOverTheArtwork : public BoardView {
  protected:
    // Hides the base suite's set-up, so this suite draws from a copy of the real assets and not
    // from the plain pictures.
    static void SetUpTestSuite() {
        folder = std::make_unique<temp_dir>();
        std::filesystem::copy(assets_dir(), folder->path(),
                              std::filesystem::copy_options::recursive);
    }
    static void TearDownTestSuite() { folder.reset(); }

    // The switch is global, so it is put back on here for whatever test runs next.
    void TearDown() override { prepared_pictures_enabled = true; }

    // Over a screen of another colour each time, so that nothing left from before can pass.
    static std::vector<uint16_t> game_drawn(bool prepared) {
        prepared_pictures_enabled = prepared;
        fill_screen(prepared ? 0x5A5A : 0xA5A5);
        draw_game();
        prepared_pictures_enabled = true;
        return screen_pixels();
    }

    // Equal frames give an empty string, so a failure prints one short line instead of two whole
    // screens. An index becomes a position by division: on a screen 320 wide, 650 is (10, 2). Both
    // frames must have the same size.
    static std::string first_difference(const std::vector<uint16_t> &shown,
                                        const std::vector<uint16_t> &blitted) {
        int differing = 0;
        size_t first = 0;
        // The count goes up only where pixels differ, and the index is kept only while the count
        // is still zero.
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i] != blitted[i] && differing++ == 0)
                first = i;
        if (differing == 0)
            return "";
        return std::to_string(differing) + " pixels differ, the first at (" +
               std::to_string(first % SCREEN_WIDTH) + ", " + std::to_string(first / SCREEN_WIDTH) +
               ")";
    }

    // The first frame of a board makes what it has not met before; the second one copies it.
    static void expect_frames_as_blitted(const std::string &what) {
        // The plain blits are drawn once as the reference for both prepared frames.
        const std::vector<uint16_t> blitted = game_drawn(false);
        for (const char *frame : {"first", "second"})
            EXPECT_EQ(first_difference(game_drawn(true), blitted), "") << what << ", " << frame;
    }

    // A separate folder that hides the base's, so that neither suite releases the other's
    // pictures.
    static std::unique_ptr<temp_dir> folder;
};

std::unique_ptr<temp_dir> BoardOverTheArtwork::folder;

// Every stone of a game begun with the most stones per pit that the settings file allows (10).
constexpr int MOST_STONES_IN_A_PIT = PIT_COUNT * 10;

TEST_F(BoardOverTheArtwork, EveryStoneCountDrawsAsTheBlitsOfTheLoadedPictures) {
    for (const int32_t rules : ALL_RULES) {
        game_state.game_rules = rules;
        for (int n = 0; n <= MOST_STONES_IN_A_PIT; ++n) {
            // Count n in a pit that goes round the board, among every small count beside it,
            // so that stacks reach into cells that were composed without them.
            const int pit = n % PIT_COUNT;
            // The other pits get counts from 0 to STONE_PICTURE_COUNT, spread by the factor 5 so
            // that neighbours differ.
            for (int p = 0; p < PIT_COUNT; ++p)
                game_state.pits[p] = p == pit ? n : (n + 5 * p) % (STONE_PICTURE_COUNT + 1);
            // South's column changes with each count and North's after every ROW_PITS counts, so
            // the arrows go through every pair of columns.
            game_state.cursor = {n % ROW_PITS, (n / ROW_PITS) % ROW_PITS};
            expect_frames_as_blitted("rules " + std::to_string(rules) + ", " + std::to_string(n) +
                                     " stones in pit " + std::to_string(pit));
            // With the same count everywhere, each stack also runs into neighbours that are
            // stacked just as high.
            game_state.pits.fill(n);
            expect_frames_as_blitted("rules " + std::to_string(rules) + ", " + std::to_string(n) +
                                     " stones in every pit");
        }
    }
}

TEST_F(BoardOverTheArtwork, ANewFrameColourIsDrawnUnderTheFirstColumnAgain) {
    // Black comes back after red, so cells composed for an earlier colour are tested on their
    // return as well as on first use.
    for (const uint32_t color : {0u, map_color(255, 0, 0), 0u, map_color(0, 255, 0)}) {
        game_state.board_color = static_cast<int32_t>(color);
        expect_frames_as_blitted("frame colour " + std::to_string(color));
    }
}

TEST_F(BoardOverTheArtwork, EverySowingStepOfPlayedGamesDrawsAsTheBlits) {
    const pause_recorder pauses; // no step sleeps
    // Being static, the counter can be used by a lambda without captures, which the plain function
    // pointer game_view_step requires. It is zeroed separately because a repeated run in the same
    // process would keep the old count.
    static int steps;
    steps = 0;
    void (*const saved_step)() = game_view_step;
    // The hook stands in for showing a frame: at each sowing step it compares the board as it is
    // in mid-move.
    game_view_step = [] {
        ++steps;
        expect_frames_as_blitted("step " + std::to_string(steps));
    };
    // The fixed seed plays the same games on each run. The remainder is used below because the
    // standard distributions may give different numbers from one library to another.
    std::mt19937 random(20261230u);
    for (const int32_t rules : ALL_RULES) {
        game_state.game_rules = rules;
        game_state.init_stones = 6;
        new_game();
        // Stops at the first failure, since one wrong picture would otherwise be reported for step
        // after step.
        while (!no_move_available() && !HasFailure()) {
            int column;
            // Draws columns until one is playable; this ends because the outer loop has just found
            // that a move exists.
            do
                column = static_cast<int>(random() % ROW_PITS);
            while (!pit_is_playable(game_state.side_to_move,
                                    pit_under_cursor(game_state.side_to_move, column)));
            // The cursor must be set first, as play_selected_pit takes its pit from the mover's
            // cursor.
            game_state.cursor[game_state.side_to_move] = column;
            play_selected_pit();
        }
    }
    // The checks above do not leave the test on failure, so the saved hook is put back in that
    // case too.
    game_view_step = saved_step;
    // Guards against an empty pass: if the hook were never called, no frame would have been
    // compared.
    EXPECT_GT(steps, 100);
}

} // namespace
