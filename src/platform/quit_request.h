// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <csignal>

// Set by the quit signals and by the window's close button; read between steps of long work.
extern volatile std::sig_atomic_t quit_request_pending;

// SIGTERM, SIGINT and SIGHUP ask the program to end. Installed before the display starts, so
// that SDL keeps these handlers instead of turning the signals into events of its own.
void install_quit_signals();
void request_quit();

// Around the display's start-up: SDL's framebuffer console gives up the terminal the program
// was started from, which for a session leader raises SIGHUP. That hang-up is the program's
// own and is dropped; any other stays a quit request once released.
void hold_hangup_signal();
void release_hangup_signal();

// How a quit request ends the program; the screen installs the same ending as the menu's Exit.
// nullptr restores the plain exit with status 0.
using quit_action_fn = void (*)();
void set_quit_action(quit_action_fn action);

// Looks for a close request among the pending input without taking anything else; the input
// layer installs it once the display is open.
using quit_probe_fn = void (*)();
void set_quit_probe(quit_probe_fn probe);

// Ends the program when a quit was asked for, else returns at once.
void honour_quit_request();

// Cheap enough for the search: only the flag.
inline void check_quit_request() {
    if (quit_request_pending)
        honour_quit_request();
}

// The probe, then the flag: for the pauses, where a close of the window must be seen too.
void look_for_quit_request();
