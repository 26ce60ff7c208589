#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <utility>

#include "gfx/screen.h"
#include "support/dummy_screen.h"

namespace {

using point = std::pair<int, int>;

class Screen : public ::testing::Test {
  protected:
    void SetUp() override {
        open_test_screen();
        fill_screen(0);
    }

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
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->w, 320);
    EXPECT_EQ(screen->h, 240);
    EXPECT_EQ(screen->format->BitsPerPixel, 16);
    EXPECT_EQ(screen->pitch, 640);
}

TEST_F(Screen, DrawFrameOutlinesExactlyTheBoxWithBothCorners) {
    const uint32_t c = 0xFFFF;
    draw_frame(10, 55, 300, 101, c);
    std::set<point> expected;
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
    fill_screen(map_color(0, 0, 0));
    EXPECT_EQ(set_pixels(0).size(), 320u * 240u);
}

TEST_F(Screen, MapColorUsesOnlyTheLowEightBitsOfEachComponent) {
    EXPECT_EQ(map_color(511, 0, 0), map_color(255, 0, 0));
    EXPECT_EQ(map_color(0, 256 + 7, 0), map_color(0, 7, 0));
    EXPECT_EQ(map_color(0, 0, -1), map_color(0, 0, 255));
    EXPECT_EQ(map_color(0, 0, 0), 0u);
    EXPECT_NE(map_color(255, 0, 0), map_color(0, 255, 0));
}

TEST(QuitProgram, EndsTheProcessWithTheStatusGiven) {
    EXPECT_EXIT(
        {
            open_test_screen();
            quit_program(0);
        },
        ::testing::ExitedWithCode(0), "");
}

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

} // namespace
