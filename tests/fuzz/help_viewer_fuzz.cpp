// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_folder.h"
#include "key_feed.h"
#include "support/test_pictures.h"
#include "ui/help_text.h"
#include "ui/help_viewer.h"

// Random text as help.txt, shown by the help viewer and scrolled by random keys: every row is
// drawn within the screen whatever the bytes (long lines, line ends, UTF-8 pairs cut short),
// and the top row never leaves the text.

static void check_scroll() {
    if (help_top < 0 || (help_top > 0 && help_top >= help_line_count))
        std::abort();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    enter_fuzz_folder();
    write_plain_pictures(".");
    open_fed_display(check_scroll);
    return 0;
}

static void forget_help_text() {
    for (int i = 0; i < help_line_count; ++i) {
        std::free(help_lines[i]);
        help_lines[i] = nullptr;
    }
    help_line_count = -1;
    help_top = 0;
}

// Bytes 0 and 1: how many of the following bytes are the text; the rest are the keys.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    const size_t text_size = (data[0] | size_t{data[1]} << 8) % (size - 1);
    write_whole_file("./help.txt", data + 2, text_size);
    forget_help_text();
    start_feed(data + 2 + text_size, size - 2 - text_size);
    if (setjmp(feed_input_end) == 0) {
        // Escape leaves and the viewer opens again, on the page it was left at.
        for (;;)
            help_viewer();
    }
    check_scroll();
    // The game keeps the lines for its whole run; here every input starts afresh.
    forget_help_text();
    return 0;
}
