// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>

constexpr int HELP_MAX_LINES = 4096;
constexpr const char *HELP_PATH = "./help.txt";
constexpr const char *HELP_MISSING_TEXT = "no help file found !";

// Heap copies of the lines of help.txt, read once and kept for the run.
extern std::array<char *, HELP_MAX_LINES> help_lines;
// -1 until the file has been looked for; 0 after an empty file, which is read again next time.
extern int help_line_count;
// The entry shown in the top row; kept between openings of the viewer.
extern int help_top;

// Reads ./help.txt into help_lines unless it holds lines already; anything but a regular file
// counts as missing.
void load_help_text();
