// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/buttons.h"
#include "platform/pause.h"
#include "platform/quit_request.h"
#include "support/dummy_screen.h"
#include "support/pause_recorder.h"

namespace {

class Buttons : public ::testing::Test {
  protected:
    void SetUp() override {
        open_test_screen();
        reset_input();
    }
    void TearDown() override {
        reset_input();
        set_ticks_hook(nullptr);
    }
};

uint32_t fake_ticks_ms = 0;
uint32_t read_fake_ticks() {
    return fake_ticks_ms;
}

TEST_F(Buttons, EveryKeyOfTheTableSetsItsOwnBit) {
    const struct {
        uint8_t scancode;
        button_mask bit;
    } keys[] = {
        {103, BUTTON_UP},   {106, BUTTON_RIGHT}, {108, BUTTON_DOWN}, {105, BUTTON_LEFT},
        {57, BUTTON_SPACE}, {29, BUTTON_LCTRL},  {56, BUTTON_LALT},  {42, BUTTON_LSHIFT},
        {1, BUTTON_ESCAPE}, {28, BUTTON_RETURN}, {15, BUTTON_TAB},   {14, BUTTON_BACKSPACE},
    };
    for (const auto &key : keys) {
        button_sample sample{};
        push_key(key.scancode, true);
        EXPECT_EQ(read_buttons(&sample), 1) << int(key.scancode);
        EXPECT_EQ(sample.mask, key.bit) << int(key.scancode);
        push_key(key.scancode, false);
        EXPECT_EQ(read_buttons(&sample), 0) << int(key.scancode);
        EXPECT_EQ(sample.mask, 0u);
    }
}

TEST_F(Buttons, KeysOutsideTheTableAndStrayKeyUpsChangeNothing) {
    button_sample sample{};
    push_key(56, true); // LALT held
    read_buttons(&sample);
    push_key(30, true); // the letter A
    push_key(30, false);
    push_key(103, false); // Up released without having been pressed
    for (int i = 0; i < 3; ++i) {
        read_buttons(&sample);
        EXPECT_EQ(sample.mask, BUTTON_LALT);
    }
}

TEST_F(Buttons, HeldKeysCombineAndReleaseOneByOne) {
    button_sample sample{};
    push_key(105, true); // Left
    push_key(103, true); // Up
    read_buttons(&sample);
    read_buttons(&sample);
    EXPECT_EQ(sample.mask, 0x0009u);
    push_key(103, false);
    read_buttons(&sample);
    EXPECT_EQ(sample.mask, 0x0008u);
}

TEST_F(Buttons, DownAndUpQueuedTogetherReportTheBitOnceThenClearIt) {
    button_sample sample{};
    push_key(106, true);
    push_key(106, false);
    EXPECT_EQ(read_buttons(&sample), 1);
    EXPECT_EQ(sample.mask, BUTTON_RIGHT);
    EXPECT_EQ(read_buttons(&sample), 0);
}

TEST_F(Buttons, AHeldButtonIsReportedAgainWithAFreshTime) {
    set_ticks_hook(read_fake_ticks);
    button_sample sample{};
    fake_ticks_ms = 5;
    push_key(106, true);
    read_buttons(&sample);
    for (uint32_t ms : {6u, 250u, 4000u}) {
        fake_ticks_ms = ms;
        EXPECT_EQ(read_buttons(&sample), 1);
        EXPECT_EQ(sample.mask, BUTTON_RIGHT);
        EXPECT_EQ(sample.time_us, ms * 1000u);
    }
}

TEST_F(Buttons, AJoystickEventIsTakenFromTheQueueWithTheMaskUnchanged) {
    button_sample sample{};
    push_key(56, true);
    read_buttons(&sample);
    SDL_Event joystick{};
    joystick.type = SDL_JOYBUTTONDOWN;
    joystick.jbutton.type = SDL_JOYBUTTONDOWN;
    SDL_PushEvent(&joystick);
    push_key(29, true);
    read_buttons(&sample); // consumes the joystick event only
    EXPECT_EQ(sample.mask, BUTTON_LALT);
    read_buttons(&sample);
    EXPECT_EQ(sample.mask, BUTTON_LALT | BUTTON_LCTRL);
}

TEST_F(Buttons, TheTimeWrapsAndItsDifferenceStaysRight) {
    set_ticks_hook(read_fake_ticks);
    button_sample before{}, after{};
    fake_ticks_ms = 4294967u; // 4294967000 us, just below 2^32
    read_buttons(&before);
    fake_ticks_ms = 4295067u; // 100 ms later, past the wrap
    read_buttons(&after);
    EXPECT_LT(after.time_us, before.time_us);
    EXPECT_EQ(static_cast<uint32_t>(after.time_us - before.time_us), 100000u);
}

TEST_F(Buttons, WaitButtonsPollsEveryHundredMillisecondsUntilAButtonIsHeld) {
    pause_recorder pauses;
    button_sample sample{};
    push_key(1, true);
    EXPECT_EQ(wait_buttons(&sample), 1);
    EXPECT_EQ(sample.mask, BUTTON_ESCAPE);
    EXPECT_TRUE(pauses.pauses().empty());

    // Nothing queued but a stray event: one empty reading, then the key.
    reset_input();
    SDL_Event joystick{};
    joystick.type = SDL_JOYAXISMOTION;
    SDL_PushEvent(&joystick);
    push_key(28, true);
    EXPECT_EQ(wait_buttons(&sample), 1);
    EXPECT_EQ(sample.mask, BUTTON_RETURN);
    ASSERT_EQ(pauses.pauses().size(), 1u);
    EXPECT_EQ(pauses.pauses()[0], 100000u);
}

TEST_F(Buttons, WaitReleaseReturnsOnceNothingIsHeld) {
    button_sample sample{};
    push_key(29, true);
    push_key(105, true);
    read_buttons(&sample);
    read_buttons(&sample);
    push_key(29, false);
    push_key(105, false);
    wait_release();
    EXPECT_EQ(held_buttons, 0u);
}

TEST_F(Buttons, WaitForEventSleepsInShortSlicesUntilSomethingIsQueued) {
    constexpr int NEVER = -1;
    constexpr int LIMIT_SLICES = IDLE_WAIT_LIMIT_US / IDLE_SLICE_US;
    const struct {
        int key_at_slice; // 0: queued before the wait
        int slices;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {NEVER, LIMIT_SLICES}};
    for (const auto &c : cases) {
        reset_input();
        pause_recorder pauses;
        if (c.key_at_slice == 0)
            push_key(105, true);
        pauses.on_idle([&](int slices) {
            if (slices == c.key_at_slice)
                push_key(105, true);
        });
        wait_for_event();
        EXPECT_EQ(pauses.idle_slices(), c.slices) << c.key_at_slice;
        EXPECT_TRUE(pauses.pauses().empty()) << "idle slices are not pauses of the game";
        button_sample sample{};
        read_buttons(&sample);
        EXPECT_EQ(sample.mask, c.key_at_slice == NEVER ? 0u : BUTTON_LEFT) << c.key_at_slice;
    }
    EXPECT_LE(IDLE_SLICE_US, 10000u) << "a press must be acted on within 10 ms";
}

TEST_F(Buttons, WaitReleaseSleepsWhileTheButtonIsHeld) {
    pause_recorder pauses;
    button_sample sample{};
    push_key(29, true);
    read_buttons(&sample);
    pauses.on_idle([](int slices) {
        if (slices == 4)
            push_key(29, false);
    });
    wait_release();
    EXPECT_EQ(held_buttons, 0u);
    EXPECT_EQ(pauses.idle_slices(), 4);
}

void push_window_close() {
    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
}

void report_keys_left_and_exit() {
    int keys = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        keys += event.type == SDL_KEYDOWN;
    std::fprintf(stderr, "closed with %d keys left\n", keys);
    std::exit(0);
}

TEST_F(Buttons, TheWindowsCloseButtonEndsTheGameAtTheNextReadingOrPause) {
    EXPECT_EXIT(
        {
            push_window_close();
            button_sample sample{};
            read_buttons(&sample);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    // At a pause the close request is taken from among the keys, which stay queued.
    EXPECT_EXIT(
        {
            set_quit_action(report_keys_left_and_exit);
            pause_recorder pauses;
            push_key(29, true);
            push_window_close();
            push_key(105, true);
            pause_us(300000);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "closed with 2 keys left");
}

TEST(KeySymbols, DesktopKeysMapToTheSameButtons) {
    EXPECT_EQ(button_for_keysym(SDLK_UP), BUTTON_UP);
    EXPECT_EQ(button_for_keysym(SDLK_LALT), BUTTON_LALT);
    EXPECT_EQ(button_for_keysym(SDLK_BACKSPACE), BUTTON_BACKSPACE);
    EXPECT_EQ(button_for_keysym(SDLK_RALT), 0u);
    EXPECT_EQ(button_for_keysym(SDLK_a), 0u);
    EXPECT_EQ(button_for_scancode(30), 0u);
}

} // namespace
