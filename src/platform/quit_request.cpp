// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "platform/quit_request.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>

volatile std::sig_atomic_t quit_request_pending = 0;

static quit_action_fn quit_action = nullptr;
static quit_probe_fn quit_probe = nullptr;

static void note_quit_signal(int) {
    quit_request_pending = 1;
}

void install_quit_signals() {
    struct sigaction action {};
    action.sa_handler = note_quit_signal;
    sigemptyset(&action.sa_mask);
    // Reads and writes carry on after the handler; sleeps are never restarted, so a pause
    // still ends early and can end the game.
    action.sa_flags = SA_RESTART;
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal_number, &action, nullptr);
}

// The terminal the program leads a session on while the display starts, or -1. Only a
// session leader's giving up its terminal signals the process itself.
static int held_terminal_fd = -1;

static int open_controlling_terminal() {
    return open("/dev/tty", O_RDONLY | O_NOCTTY | O_NONBLOCK);
}

static bool has_controlling_terminal() {
    const int fd = open_controlling_terminal();
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// A hang-up also takes the terminal away, but leaves every file open on it hung up.
static bool is_hung_up(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, 0) > 0 && (entry.revents & POLLHUP);
}

static sigset_t hangup_only() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGHUP);
    return set;
}

void hold_hangup_signal() {
    held_terminal_fd = getsid(0) == getpid() ? open_controlling_terminal() : -1;
    const sigset_t set = hangup_only();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

void release_hangup_signal() {
    const sigset_t set = hangup_only();
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    // Once the terminal is given up, no hang-up of it can reach the program any more.
    if (sigismember(&pending, SIGHUP) && held_terminal_fd >= 0 && !has_controlling_terminal() &&
        !is_hung_up(held_terminal_fd)) {
        const timespec no_wait{};
        sigtimedwait(&set, nullptr, &no_wait);
    }
    if (held_terminal_fd >= 0)
        close(held_terminal_fd);
    held_terminal_fd = -1;
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void request_quit() {
    quit_request_pending = 1;
}

void set_quit_action(quit_action_fn action) {
    quit_action = action;
}

void set_quit_probe(quit_probe_fn probe) {
    quit_probe = probe;
}

void honour_quit_request() {
    if (!quit_request_pending)
        return;
    if (quit_action)
        quit_action();
    std::exit(0);
}

void look_for_quit_request() {
    if (quit_probe)
        quit_probe();
    check_quit_request();
}
