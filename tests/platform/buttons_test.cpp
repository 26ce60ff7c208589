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
#include "support/fake_clock.h"
#include "support/key_codes.h"
#include "support/pause_recorder.h"

namespace {

// Pushes key, joystick and window-close events into SDL's queue and checks how the reading and
// waiting functions turn them into a mask of held buttons. A reading takes one event at most, so
// tests that queue two keys read twice before looking at the mask. The held mask outlives a single
// test, which is why input is reset both before and after each one. A fake clock and a pause
// recorder replace real time, so that time stamps, pauses and idle slices can be checked exactly.
class Buttons : public ::testing::Test {
  protected:
    void SetUp() override {
        open_test_screen();
        reset_input();
    }
    void TearDown() override {
        reset_input();
        stop_fake_clock();
    }
};

TEST_F(Buttons, EveryKeyOfTheTableSetsItsOwnBit) {
    const struct {
        uint8_t scancode;
        button_mask bit;
    } keys[] = {
        {KEY_UP, BUTTON_UP},        {KEY_RIGHT, BUTTON_RIGHT},
        {KEY_DOWN, BUTTON_DOWN},    {KEY_LEFT, BUTTON_LEFT},
        {KEY_SPACE, BUTTON_SPACE},  {KEY_LEFTCTRL, BUTTON_LCTRL},
        {KEY_LEFTALT, BUTTON_LALT}, {KEY_LEFTSHIFT, BUTTON_LSHIFT},
        {KEY_ESC, BUTTON_ESCAPE},   {KEY_ENTER, BUTTON_RETURN},
        {KEY_TAB, BUTTON_TAB},      {KEY_BACKSPACE, BUTTON_BACKSPACE},
    };
    for (const auto &key : keys) {
        // The return value says whether a button is held after the reading: 1 after the press, 0
        // after the release. Each key is released before the next is tried, so the mask must equal
        // that key's single bit.
        button_sample sample{};
        push_key(key.scancode, true);
        // The cast prints the scancode as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(read_buttons(&sample), 1) << int(key.scancode);
        EXPECT_EQ(sample.mask, key.bit) << int(key.scancode);
        push_key(key.scancode, false);
        EXPECT_EQ(read_buttons(&sample), 0) << int(key.scancode);
        EXPECT_EQ(sample.mask, 0u);
    }
}

TEST_F(Buttons, KeysOutsideTheTableAndStrayKeyUpsChangeNothing) {
    button_sample sample{};
    push_key(KEY_LEFTALT, true); // held
    read_buttons(&sample);
    push_key(KEY_A, true); // not a key of the game
    push_key(KEY_A, false);
    push_key(KEY_UP, false); // Up released without having been pressed
    // Three readings drain the three queued events, one each. The last is the stray release of Up,
    // which must clear a bit that is already clear; toggling it instead would make Up appear held.
    for (int i = 0; i < 3; ++i) {
        read_buttons(&sample);
        EXPECT_EQ(sample.mask, BUTTON_LALT);
    }
}

TEST_F(Buttons, HeldKeysCombineAndReleaseOneByOne) {
    button_sample sample{};
    push_key(KEY_LEFT, true);
    push_key(KEY_UP, true);
    read_buttons(&sample);
    read_buttons(&sample);
    // The literal pins the bit values as well as the combination: Left is 0x0008 and Up is 0x0001,
    // together 0x0009. Releasing Up leaves 0x0008.
    EXPECT_EQ(sample.mask, 0x0009u);
    push_key(KEY_UP, false);
    read_buttons(&sample);
    EXPECT_EQ(sample.mask, 0x0008u);
}

TEST_F(Buttons, DownAndUpQueuedTogetherReportTheBitOnceThenClearIt) {
    button_sample sample{};
    push_key(KEY_RIGHT, true);
    push_key(KEY_RIGHT, false);
    // The release stays queued for the second reading, so a tap shorter than the gap between two
    // readings is still seen once.
    EXPECT_EQ(read_buttons(&sample), 1);
    EXPECT_EQ(sample.mask, BUTTON_RIGHT);
    EXPECT_EQ(read_buttons(&sample), 0);
}

TEST_F(Buttons, AHeldButtonIsReportedAgainWithAFreshTime) {
    start_fake_clock(0);
    button_sample sample{};
    fake_now_ms = 5;
    push_key(KEY_RIGHT, true);
    read_buttons(&sample);
    // No event is queued in this loop, so the mask comes from the remembered state while the time
    // comes from the clock at each reading, 250 ms giving 250000 us.
    for (uint32_t ms : {6u, 250u, 4000u}) {
        fake_now_ms = ms;
        EXPECT_EQ(read_buttons(&sample), 1);
        EXPECT_EQ(sample.mask, BUTTON_RIGHT);
        EXPECT_EQ(sample.time_us, ms * 1000u);
    }
}

TEST_F(Buttons, AJoystickEventIsTakenFromTheQueueWithTheMaskUnchanged) {
    button_sample sample{};
    push_key(KEY_LEFTALT, true);
    read_buttons(&sample);
    SDL_Event joystick{};
    joystick.type = SDL_JOYBUTTONDOWN;
    joystick.jbutton.type = SDL_JOYBUTTONDOWN;
    SDL_PushEvent(&joystick);
    push_key(KEY_LEFTCTRL, true);
    read_buttons(&sample); // consumes the joystick event only
    EXPECT_EQ(sample.mask, BUTTON_LALT);
    read_buttons(&sample);
    EXPECT_EQ(sample.mask, BUTTON_LALT | BUTTON_LCTRL);
}

TEST_F(Buttons, TheTimeWrapsAndItsDifferenceStaysRight) {
    start_fake_clock(0);
    button_sample before{}, after{};
    fake_now_ms = 4294967u; // 4294967000 us, just below 2^32
    read_buttons(&before);
    fake_now_ms = 4295067u; // 100 ms later, past the wrap
    read_buttons(&after);
    EXPECT_LT(after.time_us, before.time_us);
    // The second time is 4295067000 - 4294967296 = 99704, smaller than the first. Unsigned
    // subtraction wraps back: 99704 - 4294967000 modulo 2^32 is 100000, the true 100 ms. Elapsed
    // time must therefore be computed as a uint32_t difference, not by comparing the two stamps.
    EXPECT_EQ(static_cast<uint32_t>(after.time_us - before.time_us), 100000u);
}

TEST_F(Buttons, WaitButtonsPollsEveryHundredMillisecondsUntilAButtonIsHeld) {
    pause_recorder pauses;
    button_sample sample{};
    push_key(KEY_ESC, true);
    EXPECT_EQ(wait_buttons(&sample), 1);
    EXPECT_EQ(sample.mask, BUTTON_ESCAPE);
    // The key was found by the first reading; a pause comes only after a reading that finds
    // nothing held.
    EXPECT_TRUE(pauses.pauses().empty());

    // Nothing queued but a stray event: one empty reading, then the key.
    reset_input();
    SDL_Event joystick{};
    joystick.type = SDL_JOYAXISMOTION;
    SDL_PushEvent(&joystick);
    push_key(KEY_ENTER, true);
    EXPECT_EQ(wait_buttons(&sample), 1);
    EXPECT_EQ(sample.mask, BUTTON_RETURN);
    ASSERT_EQ(pauses.pauses().size(), 1u);
    EXPECT_EQ(pauses.pauses()[0], 100000u);
}

TEST_F(Buttons, WaitReleaseReturnsOnceNothingIsHeld) {
    button_sample sample{};
    push_key(KEY_LEFTCTRL, true);
    push_key(KEY_LEFT, true);
    read_buttons(&sample);
    read_buttons(&sample);
    push_key(KEY_LEFTCTRL, false);
    push_key(KEY_LEFT, false);
    // Both releases are still queued. After the first is read Left remains held, so the wait has
    // to go on to the second before it may return.
    wait_release();
    EXPECT_EQ(held_buttons, 0u);
}

TEST_F(Buttons, WaitForEventSleepsInShortSlicesUntilSomethingIsQueued) {
    constexpr int NEVER = -1;
    // With no event at all the wait gives up after this many slices, so it returns to its caller
    // even when the player does nothing.
    constexpr int LIMIT_SLICES = IDLE_WAIT_LIMIT_US / IDLE_SLICE_US;
    const struct {
        int key_at_slice; // 0: queued before the wait
        int slices;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {NEVER, LIMIT_SLICES}};
    for (const auto &c : cases) {
        // The case before may have left Left held or an event queued, and either would spoil the
        // slice count or the mask of this one.
        reset_input();
        pause_recorder pauses;
        if (c.key_at_slice == 0)
            push_key(KEY_LEFT, true);
        // The callback runs during the wait with the number of slices slept so far, so a key can
        // arrive in mid-sleep without a second thread. A key pushed at slice 3 ends the wait after
        // 3 slices; NEVER matches no count, so that case runs to the limit.
        pauses.on_idle([&](int slices) {
            if (slices == c.key_at_slice)
                push_key(KEY_LEFT, true);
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
    push_key(KEY_LEFTCTRL, true);
    read_buttons(&sample);
    // The release arrives during the fourth slice, so exactly four slices must be slept: fewer
    // would mean returning while the button is held, more would mean missing the release.
    pauses.on_idle([](int slices) {
        if (slices == 4)
            push_key(KEY_LEFTCTRL, false);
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

// Serves as the quit action: it drains the queue, counts the key presses still in it and prints
// the number to stderr, where EXPECT_EXIT looks for its text. It then exits with 0 itself.
void report_keys_left_and_exit() {
    int keys = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        keys += event.type == SDL_KEYDOWN;
    std::fprintf(stderr, "closed with %d keys left\n", keys);
    std::exit(0);
}

TEST_F(Buttons, TheWindowsCloseButtonEndsTheGameAtTheNextReadingOrPause) {
    // EXPECT_EXIT runs its block in a child process, so neither the exit nor the quit action set
    // in the second block reaches the other tests. Exit code 3 is reached only if the reading or
    // pause returns despite the close request, and then the check for 0 fails.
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
            push_key(KEY_LEFTCTRL, true);
            push_window_close();
            push_key(KEY_LEFT, true);
            pause_us(300000);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "closed with 2 keys left");
}

TEST(KeySymbols, DesktopKeysMapToTheSameButtons) {
    EXPECT_EQ(button_for_keysym(SDLK_UP), BUTTON_UP);
    EXPECT_EQ(button_for_keysym(SDLK_LALT), BUTTON_LALT);
    EXPECT_EQ(button_for_keysym(SDLK_BACKSPACE), BUTTON_BACKSPACE);
    // Only the left Alt is a button. A key outside the table gives 0, an empty mask, by symbol as
    // well as by scancode.
    EXPECT_EQ(button_for_keysym(SDLK_RALT), 0u);
    EXPECT_EQ(button_for_keysym(SDLK_a), 0u);
    EXPECT_EQ(button_for_scancode(KEY_A), 0u);
}

} // namespace
