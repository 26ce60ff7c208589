// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "app/command_line.h"

#include <cstring>

#include "platform/save_places.h"

// The command as it was started: installed it is mancala-awari, in its own folder mancala.
static const char *command_name(int argc, const char *const *argv) {
    // The name is printed with %s, so an empty argument list or a null argv[0] gives a fixed name
    // instead of a null pointer.
    if (argc < 1 || !argv[0])
        return "mancala";
    const char *slash = std::strrchr(argv[0], '/');
    const char *name = slash ? slash + 1 : argv[0];
    // "/usr/bin/mancala-awari" gives "mancala-awari"; a path that ends in a slash leaves nothing
    // after it and falls back to the fixed name.
    return *name ? name : "mancala";
}

// data_folder is read without a null check, so a caller with no folder passes "", which ends the
// text before the installed paths.
static void print_usage(const char *command, const char *data_folder, FILE *out) {
    std::fprintf(out, "Usage: %s [--help] [--version]\n", command);
    std::fputs("Awari and Mancala, two pit-and-stone board games, against the computer, a "
               "friend\nor the computer itself.\n"
               "\n"
               "  -h, --help     show this help and exit\n"
               "      --version  show the version and exit\n"
               "\n"
               "Keys: Left and Right move your arrow, Left Ctrl or Left Alt plays the pit under\n"
               "it, Esc opens the settings menu, where Up and Down choose a line.\n"
               "\n"
               "Started in a folder that holds its pictures, or from such a folder by its path,\n"
               "the game keeps mancala.cfg and scr/ in that folder.\n",
               out);
    if (!*data_folder)
        return;
    std::fprintf(out,
                 "Otherwise it reads its pictures from %s and keeps\n"
                 "  its settings in $XDG_CONFIG_HOME/%s/mancala.cfg\n"
                 "    (by default ~/.config/%s/)\n"
                 "  screenshots in $XDG_DATA_HOME/%s/scr/\n"
                 "    (by default ~/.local/share/%s/scr/)\n",
                 data_folder, SAVE_FOLDER_NAME, SAVE_FOLDER_NAME, SAVE_FOLDER_NAME,
                 SAVE_FOLDER_NAME);
}

// Arguments are taken from left to right and the first one that decides ends the reading:
// "--version --bad" prints the version and returns 0, "--bad --version" returns 2.
int read_command_line(int argc, const char *const *argv, const char *version,
                      const char *data_folder, FILE *out, FILE *err) {
    const char *command = command_name(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        // Tested before the unknown-option check, which would otherwise refuse "--" itself.
        if (std::strcmp(arg, "--") == 0)
            break;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            print_usage(command, data_folder, out);
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::fprintf(out, "%s %s\n", command, version);
            return 0;
        }
        // A lone "-" is no option, and like every other such argument it is ignored.
        if (arg[0] == '-' && arg[1] != '\0') {
            // Short options are not split, so "-hh" is refused as a whole.
            std::fprintf(err, "%s: unknown option '%s' (try '%s --help')\n", command, arg, command);
            return 2;
        }
    }
    // Reached with no arguments, with only ignored ones, or after "--".
    return COMMAND_LINE_PLAY;
}
