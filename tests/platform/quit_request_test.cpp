#include "platform/quit_request.h"

#include <gtest/gtest.h>

#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "ai/cpu_turn.h"
#include "ai/search_board.h"
#include "ai/search_signature.h"
#include "platform/pause.h"

namespace {

// Sends signal_number to this process once, delay_ms from now, while the test is busy.
void signal_later(int signal_number, long delay_ms) {
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = signal_number;
    timer_t timer;
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0)
        std::abort();
    itimerspec when{};
    when.it_value.tv_sec = delay_ms / 1000;
    when.it_value.tv_nsec = (delay_ms % 1000) * 1000000;
    timer_settime(timer, 0, &when, nullptr);
}

// A child whose quit never comes would run on after the test gave up on it.
void end_child_after_a_while() {
    alarm(30);
}

void say_quit_and_exit() {
    std::fputs("quit action ran\n", stderr);
    std::exit(0);
}

TEST(QuitRequest, EachQuitSignalCutsARealPauseShortThroughTheQuitAction) {
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        EXPECT_EXIT(
            {
                end_child_after_a_while();
                install_quit_signals();
                set_quit_action(say_quit_and_exit);
                set_pause_hook(nullptr);
                signal_later(signal_number, 20);
                pause_us(3600u * 1000000u); // an hour: only the signal ends it
                std::fputs("the pause ran to its end\n", stderr);
                std::exit(3);
            },
            ::testing::ExitedWithCode(0), "quit action ran")
            << "signal " << signal_number;
    }
}

TEST(QuitRequest, WithoutAnActionTheProgramStillEndsWithStatusZero) {
    EXPECT_EXIT(
        {
            install_quit_signals();
            set_quit_action(nullptr);
            std::raise(SIGTERM);
            pause_us(0);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(QuitRequest, ASignalEndsADeepSearchWithoutWaitingForIt) {
    EXPECT_EXIT(
        {
            end_child_after_a_while();
            install_quit_signals();
            set_quit_action(say_quit_and_exit);
            // The deepest search from the opening takes seconds even pruned; the signal comes
            // while it runs.
            load_bench_position(BENCH_POSITIONS[0], SEARCH_MAX_DEPTH);
            signal_later(SIGTERM, 50);
            choose_cpu_move();
            std::fputs("the search ran to its end\n", stderr);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "quit action ran");
}

TEST(QuitRequest, TheProbeIsAskedAtEveryPause) {
    EXPECT_EXIT(
        {
            set_quit_action(say_quit_and_exit);
            set_quit_probe(request_quit); // as if the window's close button had been queued
            set_pause_hook([](uint32_t) {});
            pause_us(1000);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "quit action ran");
}

} // namespace
