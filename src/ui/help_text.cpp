#include "ui/help_text.h"

#include <cstdio>
#include <cstring>

#include "platform/safe_file.h"
#include "platform/text_line.h"

static constexpr int HELP_LINE_BYTES = 512;

std::array<char *, HELP_MAX_LINES> help_lines{};
int help_line_count = -1;
int help_top = 0;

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
    while (help_line_count < HELP_MAX_LINES && std::fgets(piece, sizeof piece, file)) {
        cut_line_end(piece);
        if (!store_help_line(piece))
            break;
    }
    std::fclose(file);
}
