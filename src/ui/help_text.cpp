// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "ui/help_text.h"

#include <cstdio>
#include <cstring>

#include "gfx/text_characters.h"
#include "platform/safe_file.h"
#include "platform/text_line.h"

static constexpr int HELP_LINE_BYTES = 512;

std::array<char *, HELP_MAX_LINES> help_lines{};
int help_line_count = -1;
int help_top = 0;

// A piece that ends in the middle of a UTF-8 character gives that character's first bytes to the
// next piece, so that neither shows half of it. Cuts the piece before them and returns their
// number, with the bytes kept right after the cut.
static size_t carry_cut_character(char *piece) {
    const size_t length = std::strlen(piece);
    if (length + 1 < HELP_LINE_BYTES || piece[length - 1] == '\n')
        return 0;
    for (size_t back = 1; back <= 3 && back <= length; ++back) {
        const auto byte = static_cast<uint8_t>(piece[length - back]);
        if (!is_utf8_continuation(byte)) {
            if (utf8_sequence_bytes(byte) <= static_cast<int>(back))
                return 0;
            // The bytes move one place on, past the end that cuts the piece.
            std::memmove(piece + length - back + 1, piece + length - back, back);
            piece[length - back] = '\0';
            return back;
        }
    }
    return 0;
}

// Without memory for a copy the text read so far is kept and the rest left unread.
static bool store_help_line(const char *text) {
    char *copy = strdup(text);
    if (!copy)
        return false;
    help_lines[help_line_count++] = copy;
    return true;
}

void load_help_text() {
    if (help_line_count > 0)
        return;
    // A FIFO or a device would hold the viewer, and the quit buttons with it: only a regular file
    // is read.
    FILE *file = open_regular_file(HELP_PATH);
    help_top = 0;
    if (!file) {
        // Kept for the rest of the run: a file added later is not looked for.
        help_line_count = 0;
        store_help_line(HELP_MISSING_TEXT);
        return;
    }
    help_line_count = 0;
    // A line longer than the buffer becomes several entries.
    char piece[HELP_LINE_BYTES];
    size_t carried = 0;
    while (help_line_count < HELP_MAX_LINES &&
           std::fgets(piece + carried, static_cast<int>(sizeof piece - carried), file)) {
        const size_t next_carried = carry_cut_character(piece);
        const size_t carried_from = std::strlen(piece) + 1;
        cut_line_end(piece);
        if (!store_help_line(piece))
            break;
        std::memmove(piece, piece + carried_from, next_carried);
        carried = next_carried;
    }
    std::fclose(file);
}
