// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "platform/text_line.h"

#include <cstring>

// Overwrites the first LF, then the first CR still left, with the string's end: "ab\r\n" becomes
// "ab".
static void cut_at_first(char *text, char c) {
    if (char *found = std::strchr(text, c))
        *found = '\0';
}

void cut_line_end(char *line) {
    cut_at_first(line, '\n');
    cut_at_first(line, '\r');
}
