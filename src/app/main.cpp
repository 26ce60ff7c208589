// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "app/own_folder.h"
#include "app/upward_hooks.h"
#include "device/cpu_clock.h"
#include "gfx/display.h"
#include "platform/process_setup.h"
#include "platform/quit_request.h"

// Both come from the build; the handheld's has no data folder and always runs from its own.
#ifndef MANCALA_DATA_DIR
#define MANCALA_DATA_DIR ""
#endif
#ifndef MANCALA_VERSION
#define MANCALA_VERSION "unknown"
#endif

int main(int argc, char **argv) {
    prepare_process();
    const int status =
        read_command_line(argc, argv, MANCALA_VERSION, MANCALA_DATA_DIR, stdout, stderr);
    if (status != COMMAND_LINE_PLAY)
        return status;
    // Started by path from another folder, the game still finds its pictures, and its settings
    // and screenshots stay beside it; installed, it reads from its data folder.
    choose_run_mode(find_executable_path(argv[0]), MANCALA_DATA_DIR);
    open_hardware();
    std::atexit(exit_handler);
    install_quit_signals();
    install_upward_hooks();
    // Every later step draws on the screen, so there is no going on without one.
    if (!start_video()) {
        std::fprintf(stderr, "mancala: cannot open the display: %s\n", SDL_GetError());
        SDL_Quit();
        std::exit(1);
    }
    init_settings();
    main_loop();
}
