// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/buttons.h"
#include "platform/pointer.h"
#include "support/dummy_screen.h"
#include "support/key_codes.h"

namespace {

// Queues made-up SDL mouse and key events, takes them out with read_buttons, then asks
// pointer_pressed whether that reading was a press and where. The order matters, since
// pointer_pressed answers only for the latest reading. The queue and the pointer scale live
// outside the fixture, so input is reset before and after each test and the scale goes back to 1.
class Pointer : public ::testing::Test {
  protected:
    void SetUp() override {
        open_test_screen();
        reset_input();
    }
    void TearDown() override {
        set_pointer_scale(1);
        reset_input();
    }
};

// Window coordinates are divided by the scale and rounded down: at scale 2, window 71, 263 gives
// 35, 131, and at scale 3, window 29, 2 gives 9, 0.
TEST_F(Pointer, APressOfTheMainButtonIsScaledBackToTheScreen) {
    const struct {
        int scale;
        int window_x, window_y;
        int x, y;
    } cases[] = {
        {1, 35, 131, 35, 131}, {1, 0, 0, 0, 0},       {1, 319, 239, 319, 239},
        {2, 71, 263, 35, 131}, {2, 70, 262, 35, 131}, {3, 959, 719, 319, 239},
        {3, 29, 2, 9, 0},      {0, 12, 34, 12, 34}, // no factor counts as the plain size
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << c.scale << " at " << c.window_x << ", " << c.window_y);
        set_pointer_scale(c.scale);
        push_pointer_button(c.window_x, c.window_y, true);
        button_sample sample{};
        EXPECT_EQ(read_buttons(&sample), 0) << "a press is no button";
        // Starts outside the screen, so a point that was never filled in cannot pass for the
        // expected 0, 0.
        screen_point point{-1, -1};
        ASSERT_TRUE(pointer_pressed(&point));
        EXPECT_EQ(point.x, c.x);
        EXPECT_EQ(point.y, c.y);
        reset_input();
    }
}

TEST_F(Pointer, OnlyThePressOfTheMainButtonCounts) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 40;
    motion.motion.y = 80;
    SDL_PushEvent(&motion);
    push_pointer_button(40, 80, false);                  // a release
    push_pointer_button(40, 80, true, SDL_BUTTON_RIGHT); // another button
    push_pointer_button(40, 80, true, SDL_BUTTON_WHEELDOWN);
    // The labels follow the order of the four pushes, with one reading made for each.
    for (const char *event : {"motion", "release", "right button", "wheel"}) {
        button_sample sample{};
        read_buttons(&sample);
        screen_point point{};
        EXPECT_FALSE(pointer_pressed(&point)) << event;
    }
}

TEST_F(Pointer, APressIsKeptForTheReadingThatTookItAlone) {
    button_sample sample{};
    push_key(KEY_LEFT, true);
    // A click queues a press and a release, which the second and third readings below take one at
    // a time.
    push_click(60, 120);
    push_key(KEY_UP, true);
    read_buttons(&sample); // Left held
    screen_point point{};
    EXPECT_FALSE(pointer_pressed(&point));
    read_buttons(&sample); // the press, with Left still held
    EXPECT_EQ(sample.mask, BUTTON_LEFT);
    EXPECT_TRUE(pointer_pressed(&point));
    EXPECT_TRUE(pointer_pressed(&point)) << "looking does not take it";
    read_buttons(&sample); // the release
    EXPECT_FALSE(pointer_pressed(&point));
    read_buttons(&sample); // Up
    EXPECT_EQ(sample.mask, BUTTON_LEFT | BUTTON_UP);
    EXPECT_FALSE(pointer_pressed(&point));
    push_pointer_button(60, 120, true);
    read_buttons(&sample);
    read_buttons(&sample); // nothing queued
    EXPECT_FALSE(pointer_pressed(&point)) << "a reading that took no event has no press";
}

} // namespace
