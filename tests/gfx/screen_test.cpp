// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "gfx/display.h"
#include "gfx/screen.h"
#include "support/dummy_screen.h"

namespace {

using point = std::pair<int, int>;

class Screen : public ::testing::Test {
  protected:
    // Every test starts from a black screen, so a search for a colour other than 0 finds only what
    // that test drew.
    void SetUp() override {
        open_test_screen();
        fill_screen(0);
    }

    // Collects the coordinates of all pixels with the value. Comparing whole sets catches pixels
    // drawn outside the expected shape as well as ones left out.
    std::set<point> set_pixels(uint16_t value) const {
        std::set<point> found;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                if (screen_pixel(x, y) == value)
                    found.insert({x, y});
        return found;
    }
};

TEST_F(Screen, OpensAThreeHundredTwentyBySixteenBitSurface) {
    // ASSERT rather than EXPECT, because the lines below read through the pointer.
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->w, 320);
    EXPECT_EQ(screen->h, 240);
    EXPECT_EQ(screen->format->BitsPerPixel, 16);
    // 320 pixels of 2 bytes each: rows follow one another without padding.
    EXPECT_EQ(screen->pitch, 640);
}

TEST_F(Screen, DrawFrameOutlinesExactlyTheBoxWithBothCorners) {
    const uint32_t c = 0xFFFF;
    // The size is the distance between the corners, not a count of pixels: the right edge is at 10
    // + 300 = 310 and the bottom at 55 + 101 = 156, which makes the box 301 by 102 pixels.
    draw_frame(10, 55, 300, 101, c);
    std::set<point> expected;
    // The top edge stops at 309 and the left edge at 155; the corners (310, 55) and (10, 156) come
    // from the right and bottom edges below.
    for (int x = 10; x <= 309; ++x)
        expected.insert({x, 55});
    for (int x = 10; x <= 310; ++x)
        expected.insert({x, 156});
    for (int y = 55; y <= 155; ++y)
        expected.insert({10, y});
    for (int y = 55; y <= 156; ++y)
        expected.insert({310, y});
    EXPECT_EQ(set_pixels(0xFFFF), expected);
}

TEST_F(Screen, DrawFrameWithNoWidthIsAVerticalLine) {
    // With no width the left and right edges fall on the same column, from 56 to 56 + 100, which
    // is 101 pixels.
    draw_frame(10, 56, 0, 100, 0x1234);
    std::set<point> expected;
    for (int y = 56; y <= 156; ++y)
        expected.insert({10, y});
    EXPECT_EQ(set_pixels(0x1234), expected);
    EXPECT_EQ(expected.size(), 101u);
}

TEST_F(Screen, DrawFrameOfNoSizeIsOnePixelAndKeepsTheLowSixteenBits) {
    draw_frame(200, 7, 0, 0, 0xABCD4321);
    EXPECT_EQ(set_pixels(0x4321), (std::set<point>{{200, 7}}));
}

TEST_F(Screen, FillScreenSetsEveryPixel) {
    fill_screen(map_color(255, 255, 255));
    const auto white = static_cast<uint16_t>(map_color(255, 255, 255));
    EXPECT_EQ(set_pixels(white).size(), 320u * 240u);
    // Filling again with black shows that a fill replaces what was there before.
    fill_screen(map_color(0, 0, 0));
    EXPECT_EQ(set_pixels(0).size(), 320u * 240u);
}

TEST_F(Screen, MapColorUsesOnlyTheLowEightBitsOfEachComponent) {
    // 511 is 0x1FF and keeps 0xFF, 256 + 7 keeps 7, and -1 has all its low bits set and so counts
    // as 255.
    EXPECT_EQ(map_color(511, 0, 0), map_color(255, 0, 0));
    EXPECT_EQ(map_color(0, 256 + 7, 0), map_color(0, 7, 0));
    EXPECT_EQ(map_color(0, 0, -1), map_color(0, 0, 255));
    EXPECT_EQ(map_color(0, 0, 0), 0u);
    EXPECT_NE(map_color(255, 0, 0), map_color(0, 255, 0));
}

TEST(QuitProgram, EndsTheProcessWithTheStatusGiven) {
    // EXPECT_EXIT also fails when its statement returns, so this checks that quit_program does not
    // come back.
    EXPECT_EXIT(
        {
            open_test_screen();
            quit_program(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// SDL is shut down first so that start_video has to open the video again under the changed
// environment, which only the child sees. A return of 0 means failure and becomes status 3; a
// display that did open would give 4.
TEST(StartVideo, FailsWhenTheVideoBackEndCannotStart) {
    // No X server behind this name: the display cannot open.
    EXPECT_EXIT(
        {
            SDL_Quit();
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("DISPLAY", ":4242", 1);
            std::exit(start_video() == 0 ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST(WindowScale, ReadsOnlyAWholeFactorFromOneToFourAsARequest) {
    // 0 means that nothing was asked for (unset or empty) and -1 that the text is no usable
    // factor. Only a single digit from 1 to 4 passes, without spaces, signs or further characters.
    const struct {
        const char *text;
        int factor;
    } cases[] = {
        {nullptr, 0}, {"", 0},    {"1", 1},   {"2", 2},   {"3", 3},   {"4", 4},    {"0", -1},
        {"5", -1},    {"-2", -1}, {"2x", -1}, {" 2", -1}, {"22", -1}, {"abc", -1}, {"2.5", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(read_scale_request(c.text), c.factor) << (c.text ? c.text : "unset");
}

TEST(WindowScale, PicksTheLargestFactorUpToThreeThatFitsTheDesktopWithItsMargin) {
    // The margin is 64 pixels each way: factor 2 needs 2 * 320 + 64 = 704 by 2 * 240 + 64 = 544,
    // and factor 3 needs 1024 by 784. One pixel less in either direction drops to the next lower
    // factor, and a desktop of unknown size 0x0 gets 1.
    const struct {
        int width, height, factor;
    } cases[] = {
        {0, 0, 1},      {320, 240, 1},   {703, 544, 1},   {704, 544, 2},
        {704, 543, 1},  {1024, 768, 2},  {1366, 768, 2},  {1023, 784, 2},
        {1024, 784, 3}, {1920, 1080, 3}, {3840, 2160, 3}, {7680, 4320, 3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fit_window_scale(c.width, c.height), c.factor) << c.width << "x" << c.height;
}

// A pattern in which every pixel differs from its neighbours, so a block shifted by one shows.
static uint16_t pattern_pixel(int x, int y) {
    return static_cast<uint16_t>((x * 7 + y * 311) ^ (y << 9));
}

TEST(WindowScale, EnlargesEveryPixelIntoABlockAndLeavesTheRestOfTheTargetAlone) {
    SDL_Surface *source = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, 16,
                                               0xF800, 0x07E0, 0x001F, 0);
    ASSERT_NE(source, nullptr);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            static_cast<uint16_t *>(source->pixels)[y * source->pitch / 2 + x] =
                pattern_pixel(x, y);

    // Marks what scale_surface must not write to. The comparison below goes by position, so it
    // would not matter if the pattern held this value too.
    constexpr uint16_t UNTOUCHED = 0xA5A5;
    for (int factor = 1; factor <= SCALE_MAX; ++factor) {
        SCOPED_TRACE(factor);
        // One column and one row more than needed, and a pitch with padding at each row's end.
        const int width = SCREEN_WIDTH * factor + 1, height = SCREEN_HEIGHT * factor + 1;
        SDL_Surface *target =
            SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xF800, 0x07E0, 0x001F, 0);
        ASSERT_NE(target, nullptr);
        auto *pixels = static_cast<uint16_t *>(target->pixels);
        // The pitch is in bytes and the pixels have two each. SDL rounds rows up to four bytes, so
        // a width of 321 gives a pitch of 322 pixels, one of them padding.
        const int pitch = target->pitch / 2;
        std::fill(pixels, pixels + pitch * height, UNTOUCHED);

        scale_surface(source, target, factor);
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < pitch; ++x) {
                const bool inside = x < SCREEN_WIDTH * factor && y < SCREEN_HEIGHT * factor;
                // Integer division leads back from a target pixel to its source: with factor 3,
                // columns 3 to 5 all come from source column 1.
                const uint16_t want = inside ? pattern_pixel(x / factor, y / factor) : UNTOUCHED;
                // Adds 1 for each mismatch, so a broken scaler gives one failure with a count
                // instead of one for every pixel.
                wrong += pixels[y * pitch + x] != want;
            }
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(target);
    }
    SDL_FreeSurface(source);
}

TEST(WindowScale, TheTestBackEndDrawsStraightIntoTheDisplayWhateverTheRequest) {
    // open_screen has to come first in the chain, as the other conditions look at what it set up.
    // A request for 3 must still leave window_scale at 1, with no separate window surface and the
    // game's screen being SDL's own.
    EXPECT_EXIT(
        {
            SDL_Quit();
            setenv("MANCALA_SCALE", "3", 1);
            const bool plain = open_screen() && !window_surface && window_scale == 1 &&
                               SDL_GetVideoSurface() == screen && screen->w == SCREEN_WIDTH;
            std::exit(plain ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
}

} // namespace
