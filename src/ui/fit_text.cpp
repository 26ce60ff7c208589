// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "ui/fit_text.h"

#include <cstring>

#include "gfx/text_characters.h"

void fit_text(char *buffer, int width) {
    // Counted as the text is drawn, so that a character of several bytes is never cut apart.
    size_t end = 0;
    int characters = 0;
    for (; buffer[end] && characters < width; ++characters) {
        int bytes = 1;
        decode_character(buffer + end, bytes);
        end += static_cast<size_t>(bytes);
    }
    for (; characters < width; ++characters)
        buffer[end++] = ' ';
    buffer[end] = '\0';
}
