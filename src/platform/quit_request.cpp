#include "platform/quit_request.h"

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
