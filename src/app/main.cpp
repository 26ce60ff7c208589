#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "app/main_loop.h"
#include "app/own_folder.h"
#include "device/cpu_clock.h"
#include "gfx/screen.h"
#include "platform/quit_request.h"

int main(int, char **argv) {
    // Started by path from another folder, the game still finds its pictures, and its settings
    // and screenshots stay beside it.
    enter_own_folder(find_executable_path(argv[0]));
    open_hardware();
    std::atexit(exit_handler);
    install_quit_signals();
    // Every later step draws on the screen, so there is no going on without one.
    if (!start_video()) {
        std::fprintf(stderr, "mancala: cannot open the display: %s\n", SDL_GetError());
        SDL_Quit();
        std::exit(1);
    }
    init_settings();
    main_loop();
}
