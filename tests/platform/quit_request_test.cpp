// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "platform/quit_request.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "ai/cpu_turn.h"
#include "ai/reference/search_signature.h"
#include "ai/search_board.h"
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

// Makes this process what a launcher starts: the leader of a session of its own, whose
// controlling terminal is a fresh pseudo-terminal. Returns the terminal's master side.
int lead_a_session_with_a_terminal() {
    if (setsid() < 0)
        std::abort();
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        std::abort();
    const int terminal = open(ptsname(master), O_RDWR);
    if (terminal < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0)
        std::abort();
    return master;
}

// What SDL's framebuffer console does to take a console of its own.
void give_up_the_terminal() {
    const int fd = open("/dev/tty", O_RDWR);
    if (fd < 0 || ioctl(fd, TIOCNOTTY, 0) != 0)
        std::abort();
    close(fd);
}

struct hangup_case {
    const char *name;
    bool start_gives_up_terminal;
    bool terminal_hangs_up_during_start;
    bool terminal_hangs_up_after_start;
    bool quits;
};

TEST(QuitRequest, OnlyAHangUpOfTheStartingTerminalIsAQuitRequest) {
    const hangup_case cases[] = {
        {"the video start-up gives up the terminal", true, false, false, false},
        {"the terminal hangs up while the video starts", false, true, false, true},
        {"the terminal hangs up after the video started", false, false, true, true},
    };
    for (const hangup_case &c : cases) {
        EXPECT_EXIT(
            {
                end_child_after_a_while();
                const int master = lead_a_session_with_a_terminal();
                install_quit_signals();
                set_quit_action(say_quit_and_exit);
                hold_hangup_signal();
                if (c.start_gives_up_terminal)
                    give_up_the_terminal();
                // The master's last close hangs the terminal up.
                if (c.terminal_hangs_up_during_start)
                    close(master);
                release_hangup_signal();
                if (c.terminal_hangs_up_after_start)
                    close(master);
                check_quit_request();
                std::fputs("still running\n", stderr);
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), c.quits ? "quit action ran" : "still running")
            << c.name;
    }
}

} // namespace
