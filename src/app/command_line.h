// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdio>

// The game goes on to start.
constexpr int COMMAND_LINE_PLAY = -1;

// --help (-h) prints the usage on out and --version the version, both giving status 0; any other
// option is one line on err and status 2. Arguments that are not options are ignored, as they
// always were, and "--" ends the options. data_folder is the installed one, empty when none.
// Returns the exit status, or COMMAND_LINE_PLAY when nothing asks to stop before the game.
int read_command_line(int argc, const char *const *argv, const char *version,
                      const char *data_folder, FILE *out, FILE *err);
